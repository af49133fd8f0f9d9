// The text files a user names to pelmora-dl (the configuration file, the batch file,
// the download archive): opened only when they are regular files, so that a FIFO or a
// device that never ends is refused before anything is read, and read a line at a
// time with a cap on a line's length.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>

#include "sys/unique_fd.h"

namespace pelmora {

// The longest line any of the files may hold, in bytes.
constexpr std::size_t kLongestLine = 64 * 1024;

enum class Links { kFollow, kRefuse };

// Opens the file for reading into `fd` without waiting on it. 0, or why not: ENOENT
// when nothing carries the name, ELOOP for a symbolic link that `links` refuses,
// EISDIR for a folder, EINVAL for anything else that is not a regular file, else the
// system's error.
int open_text_file(const std::string& path, Links links, UniqueFd& fd);

// The words for an error of open_text_file: "is a folder", "is a symbolic link", "is
// not a regular file", else the system's.
std::string text_file_error(int error);

// Reads lines until `read` gives 0 bytes (the end) or less (an error); `read` fills
// up to the given number of bytes into the buffer.
using ReadBytes = std::function<std::ptrdiff_t(char*, std::size_t)>;
// Each line, its number from 1 and its text without the line end ("\n" or "\r\n").
using TakeLine = std::function<void(std::size_t, std::string)>;

struct LinesRead {
  bool read_error = false;
  std::size_t too_long = 0;  // the number of the first line longer than kLongestLine
  bool ok() const { return !read_error && too_long == 0; }
};

// Hands every line to `take`; stops at the first line that is too long.
LinesRead read_lines(const ReadBytes& read, const TakeLine& take);
LinesRead read_lines(std::istream& input, const TakeLine& take);
LinesRead read_lines(int fd, const TakeLine& take);

// "FILE:LINE: line longer than 65536 bytes".
std::string too_long_error(const std::string& name, std::size_t line);

}  // namespace pelmora
