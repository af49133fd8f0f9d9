#include "cli/download_archive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/text_file.h"
#include "cli/translation.h"
#include "sys/file_ops.h"
#include "sys/unique_fd.h"

namespace pelmora {
namespace {

constexpr std::string_view kSite = "pelmora ";

bool usable_id(std::string_view id) {
  return !id.empty() && std::none_of(id.begin(), id.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
  });
}

// The whole text of the file open on fd, read from its start; false when it could
// not be read.
bool read_text(int fd, std::string& text) {
  std::array<char, 8192> buffer{};
  text.clear();
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return got == 0;
    }
    text.append(buffer.data(), static_cast<std::size_t>(got));
    at += got;
  }
}

// Writes the text to a new file beside `file` and renames it over `file`.
int replace_file(const std::string& file, const std::string& text) {
  std::string temporary = file + ".XXXXXX";
  UniqueFd fd(::mkstemp(temporary.data()));
  if (!fd) {
    return errno;
  }
  struct stat info {};
  const mode_t mode = ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  int error = ::fchmod(fd.get(), mode) == 0 ? write_all(fd.get(), text) : errno;
  if (error == 0 && ::fsync(fd.get()) != 0) {
    error = errno;
  }
  if (!fd.reset() && error == 0) {
    error = errno;
  }
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    remove_file(temporary);
  }
  return error;
}

// Takes the exclusive lock of the archive file, made empty when it is missing, into
// `lock`. Every addition replaces the file, so a lock taken on a file that has just
// been replaced is let go and taken again on the file that carries the name now.
int lock_archive(const std::string& file, UniqueFd& lock) {
  for (;;) {
    // Non-blocking, so that a FIFO put in the file's place cannot hold the open.
    UniqueFd fd(
        ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd) {
      return errno;
    }
    int locked;
    do {
      locked = ::flock(fd.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    struct stat info {};
    if (locked != 0 || ::fstat(fd.get(), &info) != 0) {
      return errno;
    }
    if (!S_ISREG(info.st_mode)) {
      return EINVAL;
    }
    if (names_open_file(file, fd.get())) {
      lock = std::move(fd);
      return 0;
    }
  }
}

}  // namespace

std::optional<DownloadArchive> DownloadArchive::open(
    const std::string& file, const std::function<void(const std::string&)>& warn,
    std::string& error) {
  DownloadArchive archive(file);
  UniqueFd fd;
  if (const int failure = open_text_file(file, Links::kRefuse, fd); failure != 0) {
    if (failure == ENOENT) {
      return archive;
    }
    error = file + ": " + text_file_error(failure);
    return std::nullopt;
  }
  const LinesRead read = read_lines(fd.get(), [&](std::size_t number, const std::string& line) {
    if (line.empty()) {
      return;
    }
    const std::string id = line.substr(std::min(line.size(), kSite.size()));
    if (!line.starts_with(kSite) || !usable_id(id)) {
      warn(format_text(_("%s:%zu: damaged line ignored"), file.c_str(), number));
      return;
    }
    archive.ids_.insert(id);
  });
  if (read.too_long != 0) {
    error = too_long_error(file, read.too_long);
    return std::nullopt;
  }
  if (read.read_error) {
    error = file + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return archive;
}

bool DownloadArchive::contains(const std::string& id) const {
  return ids_.contains(id);
}

int DownloadArchive::add(const std::string& id) {
  if (!usable_id(id)) {
    return EINVAL;
  }
  // One run at a time reads, adds and replaces, so no run's line is lost to another's.
  UniqueFd lock;
  if (const int error = lock_archive(file_, lock); error != 0) {
    return error;
  }
  // Read again: another run may have added lines since.
  std::string text;
  if (!read_text(lock.get(), text)) {
    return errno;
  }
  if (!text.empty() && text.back() != '\n') {
    text += '\n';
  }
  text += std::string(kSite) + id + "\n";
  if (const int error = replace_file(file_, text); error != 0) {
    return error;
  }
  ids_.insert(id);
  return 0;
}

}  // namespace pelmora
