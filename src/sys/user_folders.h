// The current user's standard folders, found the way the desktop finds them.
#pragma once

#include <string>

namespace pelmora {

// The user's home folder: $HOME; empty when it is not set.
std::string home_folder();
// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config.
std::string config_folder();
// The user's state folder, for what the program keeps between runs: $XDG_STATE_HOME,
// else ~/.local/state.
std::string state_folder();
// The user's data folder, for what the user chose to keep: $XDG_DATA_HOME, else
// ~/.local/share.
std::string data_folder();
// The user's Documents folder: XDG_DOCUMENTS_DIR of the user-dirs file, else
// ~/Documents.
std::string documents_folder();
// Whether path names an existing folder.
bool is_existing_folder(const std::string& path);

}  // namespace pelmora
