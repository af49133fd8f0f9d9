// File operations that never destroy a file by accident: new files are created
// exclusively and renames never replace what already carries the target name. Also
// the program's own folder and the joining of a folder and a file name.
#pragma once

#include <string>
#include <string_view>

#include "sys/unique_fd.h"

namespace pelmora {

constexpr char kPathSeparator = '/';

// Creates `path` as a new file open for writing. Fails (an invalid descriptor, errno
// set) when anything already carries the name; an existing file is left untouched.
UniqueFd create_new_file(const std::string& path);
// Renames `from` to `to` unless something already carries the name `to`. False (errno
// set; EEXIST for an existing target) when nothing was renamed.
bool rename_no_replace(const std::string& from, const std::string& to);
// True when anything carries the name, a dangling symbolic link included.
bool path_exists(const std::string& path);
// Opens an existing regular file for writing, never through a symbolic link and
// never creating it. Fails (an invalid descriptor, errno set) for anything else.
UniqueFd open_existing_file(const std::string& path);
// Takes the exclusive lock on the open file that marks it as being written, unless
// another descriptor holds it; false (errno EWOULDBLOCK) then. It goes with the
// descriptor.
bool lock_file(int fd);
// Removes the file; false when there was none or it could not be removed.
bool remove_file(const std::string& path);
// Size of the file in bytes; -1 when it cannot be read.
long long file_size(const std::string& path);
// The folder of the running program, ending in the separator; empty when unknown.
std::string program_folder();
// The folder and the name, with one separator between them.
std::string join_path(std::string_view folder, std::string_view name);

}  // namespace pelmora
