/*
 * Opens user-named text files only when they are regular, words their open errors, and splits
 * bytes into numbered lines. All three read_lines overloads share one loop fed by a ReadBytes
 * callback, so an istream and a descriptor differ only in how they fill the buffer.
 */
#include "cli/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "cli/translation.h"

namespace pelmora {

int open_text_file(const std::string& path, Links links, UniqueFd& fd) {
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a
  // writer; the files that are taken are regular, which it does not change.
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::kRefuse ? O_NOFOLLOW : 0);
  int opened;
  do {
    opened = ::open(path.c_str(), flags);
  } while (opened < 0 && errno == EINTR);
  // Owning the descriptor at once means every early return below closes it.
  UniqueFd file(opened);
  if (!file) {
    return errno;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    return errno;
  }
  if (!S_ISREG(info.st_mode)) {
    return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  }
  fd = std::move(file);
  return 0;
}

std::string text_file_error(int error) {
  switch (error) {
    case EISDIR:
      return _("is a folder");
    case ELOOP:
      return _("is a symbolic link");
    case EINVAL:
      return _("is not a regular file");
    default:
      return std::strerror(error);
  }
}

LinesRead read_lines(const ReadBytes& read, const TakeLine& take) {
  LinesRead result;
  std::array<char, 8192> buffer{};
  std::string line;
  std::size_t number = 1;
  // Strips one trailing carriage return, so "a\r\n" yields "a"; an empty line between two newlines
  // is still handed on.
  auto end_line = [&] {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    take(number++, std::move(line));
    line.clear();
  };
  for (;;) {
    const std::ptrdiff_t got = read(buffer.data(), buffer.size());
    if (got < 0) {
      result.read_error = true;
      return result;
    }
    if (got == 0) {
      break;
    }
    for (std::ptrdiff_t i = 0; i < got; ++i) {
      const char c = buffer[static_cast<std::size_t>(i)];
      if (c == '\n') {
        end_line();
      } else if (line.size() < kLongestLine) {
        line += c;
      } else {
        result.too_long = number;
        return result;
      }
    }
  }
  // A last line without a newline is still taken; a file ending in "\n" adds no empty line.
  if (!line.empty()) {
    end_line();
  }
  return result;
}

LinesRead read_lines(std::istream& input, const TakeLine& take) {
  return read_lines(
      [&input](char* into, std::size_t size) -> std::ptrdiff_t {
        input.read(into, static_cast<std::streamsize>(size));
        // At the end, read sets eof and fail but not bad and gives the partial count; the next
        // call's 0 ends reading.
        return input.bad() ? -1 : static_cast<std::ptrdiff_t>(input.gcount());
      },
      take);
}

LinesRead read_lines(int fd, const TakeLine& take) {
  return read_lines(
      [fd](char* into, std::size_t size) -> std::ptrdiff_t {
        ssize_t got;
        do {
          got = ::read(fd, into, size);
        } while (got < 0 && errno == EINTR);
        return got;
      },
      take);
}

std::string too_long_error(const std::string& name, std::size_t line) {
  return format_text(_("%s:%zu: line longer than %zu bytes"), name.c_str(), line, kLongestLine);
}

}  // namespace pelmora
