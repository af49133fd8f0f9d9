// The sub-folders that a file-name template puts below a save folder, walked and made
// one at a time without following a symbolic link, so that a link planted where a
// folder should be cannot lead a file out of the save folder. The save folder itself
// is the user's choice and may be reached through links.
#pragma once

#include <string>
#include <string_view>

#include "sys/unique_fd.h"

namespace pelmora {

struct SubFolder {
  UniqueFd fd;  // open on the last sub-folder; invalid when the walk stopped
  // Why the walk stopped: ELOOP for a symbolic link where a folder should be, ENOTDIR
  // for anything else that is not a folder, else the system's error; 0 when it did not.
  int error = 0;
  std::string path;  // the folder reached, or the one where the walk stopped
};

// Opens `below` ("a/b"; "" for the folder itself) inside `folder`, making the sub-folders that are
// missing as the user's umask allows.
SubFolder open_sub_folders(const std::string& folder, std::string_view below);

// A path that leads to the folder open on fd whatever is later put under its names,
// as long as the descriptor stays open.
std::string descriptor_path(int fd);

}  // namespace pelmora
