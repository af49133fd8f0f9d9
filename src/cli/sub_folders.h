// The sub-folders that a file-name template asks for inside the output folder.
#pragma once

#include <string>

namespace pelmora {

// Creates the folders of `below` ("a/b") inside `folder`, those that are missing, as
// the user's umask allows. 0, or the error number of the first that could not be
// made (ENOTDIR when a file carries the name).
int make_sub_folders(const std::string& folder, const std::string& below);

}  // namespace pelmora
