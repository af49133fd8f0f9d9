// File operations that never destroy a file by accident: new files are created
// exclusively, renames never replace what already carries the target name, and an
// existing file is opened or removed only when it is one of the program's own,
// never through a symbolic link. Also the free space of a folder, the program's own
// folder and the joining of a folder and a file name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sys/unique_fd.h"

namespace pelmora {

constexpr char kPathSeparator = '/';

// Creates `path` as a new file open for reading and writing. Fails (an invalid
// descriptor, errno set) when anything already carries the name; an existing file is
// left untouched.
UniqueFd create_new_file(const std::string& path);
// Renames `from` to `to` unless something already carries the name `to`. False (errno
// set; EEXIST for an existing target) when nothing was renamed.
bool rename_no_replace(const std::string& from, const std::string& to);
// True when anything carries the name, a dangling symbolic link included.
bool path_exists(const std::string& path);
enum class OpenFor { kReading, kWriting };  // kWriting opens for reading and writing
// Opens an existing file that can only be one of the program's own (is_own_file),
// without following a symbolic link. Never creates one. Fails (an invalid descriptor;
// errno ELOOP for a link, EINVAL for anything else that is not such a file) otherwise.
UniqueFd open_existing_file(const std::string& path, OpenFor purpose = OpenFor::kWriting);
// True when the file open on fd can only be one of the program's own under the path: a
// regular file with no other name (one link), owned by this user, and the very file
// the path names itself (names_open_file). A second name may lie anywhere on the file
// system and a file of another user is none of the program's: writing either would
// reach a stranger's file.
bool is_own_file(const std::string& path, int fd);
// True when the path names, itself and not through a symbolic link, the very file
// open on fd (the same device and inode).
bool names_open_file(const std::string& path, int fd);
// Removes the name when it still names the file open on fd; false otherwise.
bool remove_open_file(const std::string& path, int fd);
// Removes a file as open_existing_file accepts it, unless another descriptor holds its
// lock (a download is writing it). False when nothing was removed; errno is
// EWOULDBLOCK when the lock was held.
bool remove_own_file(const std::string& path);
// Takes the exclusive lock on the open file that marks it as being written, unless
// another descriptor holds it; false (errno EWOULDBLOCK) then. It goes with the last
// descriptor of the open file: a duplicate shares it.
bool lock_file(int fd);
// Writes all of the text through fd, again after an interrupted or partial write.
// 0, or the error number of the write that failed.
int write_all(int fd, std::string_view text);
// Makes the file system report a write through fd that it could not complete, as a
// close would, without giving up the descriptor or its lock: a duplicate is closed.
// False (errno set) when a write was lost.
bool flush_file(int fd);
// Removes the file; false when there was none or it could not be removed.
bool remove_file(const std::string& path);
// Size of the file in bytes; -1 when it cannot be read.
long long file_size(const std::string& path);
long long file_size(int fd);
// The bytes that this user may still write in the folder's file system; -1 when the
// system does not say.
std::int64_t free_space(const std::string& folder);
// The folder of the running program, ending in the separator; empty when unknown.
std::string program_folder();
// The folder and the name, with one separator between them.
std::string join_path(std::string_view folder, std::string_view name);

}  // namespace pelmora
