// File operations on POSIX systems (Linux first: renameat2 where the file system
// supports it).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "sys/file_ops.h"

namespace pelmora {

UniqueFd create_new_file(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

UniqueFd open_existing_file(const std::string& path, OpenFor purpose) {
  const int access = purpose == OpenFor::kWriting ? O_RDWR : O_RDONLY;
  int fd;
  do {
    // Non-blocking, so that a FIFO put in the file's place cannot hold the open; it
    // changes nothing for the regular file that is accepted.
    fd = ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  UniqueFd file(fd);
  // The path is looked at again, so a name swapped during the open is noticed.
  if (file && !is_own_file(path, fd)) {
    file.reset();
    errno = EINVAL;
  }
  return file;
}

bool is_own_file(const std::string& path, int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
         info.st_uid == ::geteuid() && names_open_file(path, fd);
}

bool names_open_file(const std::string& path, int fd) {
  struct stat named;
  struct stat open;
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && S_ISREG(named.st_mode) &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool remove_open_file(const std::string& path, int fd) {
  return names_open_file(path, fd) && ::unlink(path.c_str()) == 0;
}

bool remove_own_file(const std::string& path) {
  // The lock is held while the name goes, so no download can take the file between
  // the look and the removal.
  const UniqueFd file = open_existing_file(path, OpenFor::kReading);
  return file && lock_file(file.get()) && remove_open_file(path, file.get());
}

bool lock_file(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool flush_file(int fd) {
  UniqueFd copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  return copy && copy.reset();
}

bool rename_no_replace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    return false;
  }
  // The file system cannot refuse to replace in a rename; a hard link can, since it
  // fails on an existing name. Only a linked file loses its old name.
  if (::link(from.c_str(), to.c_str()) != 0) {
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

bool path_exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool remove_file(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

long long file_size(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    return -1;
  }
  return static_cast<long long>(info.st_size);
}

long long file_size(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    return -1;
  }
  return static_cast<long long>(info.st_size);
}

std::int64_t free_space(const std::string& folder) {
  struct statvfs info;
  if (::statvfs(folder.c_str(), &info) != 0) {
    return -1;
  }
  // The blocks kept for the superuser are not free for this program.
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

std::string program_folder() {
  std::vector<char> buffer(4096);
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
    return {};
  }
  std::string path(buffer.data(), static_cast<std::size_t>(length));
  return path.substr(0, path.rfind(kPathSeparator) + 1);
}

std::string join_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != kPathSeparator) {
    path += kPathSeparator;
  }
  path += name;
  return path;
}

}  // namespace pelmora
