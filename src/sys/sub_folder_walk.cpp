#include "sys/sub_folder_walk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "sys/file_ops.h"

namespace pelmora {
namespace {

// Opens the folder by name, as a descriptor that only names it: reading it needs no
// permission, and the calls relative to it still check the folder's own.
UniqueFd open_folder_at(int parent, const char* name, int flags) {
  int fd;
  do {
    fd = ::openat(parent, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

// The error of an open that found something other than a folder under the name: the
// system says ENOTDIR for a link and a file alike.
int not_a_folder_error(int parent, const char* name, int error) {
  struct stat info {};
  if (error == ENOTDIR && ::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode)) {
    return ELOOP;
  }
  return error;
}

}  // namespace

SubFolder open_sub_folders(const std::string& folder, std::string_view below) {
  SubFolder walk;
  walk.path = folder;
  walk.fd = open_folder_at(AT_FDCWD, folder.c_str(), 0);
  if (!walk.fd) {
    walk.error = errno;
    return walk;
  }
  for (std::size_t from = 0; !below.empty() && from <= below.size();) {
    const std::size_t slash = std::min(below.find(kPathSeparator, from), below.size());
    const std::string name(below.substr(from, slash - from));
    from = slash + 1;
    walk.path = join_path(walk.path, name);
    const int parent = walk.fd.get();
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
      walk.error = errno;
      walk.fd.reset();
      return walk;
    }
    UniqueFd next = open_folder_at(parent, name.c_str(), O_NOFOLLOW);
    if (!next) {
      walk.error = not_a_folder_error(parent, name.c_str(), errno);
      walk.fd.reset();
      return walk;
    }
    walk.fd = std::move(next);
  }
  return walk;
}

std::string descriptor_path(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace pelmora
