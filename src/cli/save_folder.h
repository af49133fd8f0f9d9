// The folder pelmora-dl saves into when no folder is given: the save folder stored by
// the window when it still names a folder, else the user's Documents folder.
#pragma once

#include <string>

namespace pelmora {

std::string default_save_folder();

}  // namespace pelmora
