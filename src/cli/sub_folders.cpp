/*
 * Builds nested folders one path component at a time below a base folder and reports the first
 * error number.
 */
#include "cli/sub_folders.h"

#include <sys/stat.h>

#include <cerrno>

#include "sys/file_ops.h"
#include "sys/user_folders.h"

namespace pelmora {

int make_sub_folders(const std::string& folder, const std::string& below) {
  std::string path = folder;
  // For "a/b", the passes make folder/a and then folder/a/b; the clamped npos then moves from past
  // the end and the loop stops.
  for (std::size_t from = 0; from <= below.size();) {
    const std::size_t slash = std::min(below.find('/', from), below.size());
    path = join_path(path, below.substr(from, slash - from));
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
      return errno;
    }
    if (!is_existing_folder(path)) {
      return ENOTDIR;
    }
    from = slash + 1;
  }
  return 0;
}

}  // namespace pelmora
