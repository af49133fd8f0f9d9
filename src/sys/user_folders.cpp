/*
 * Finds the user's standard folders from environment variables, with fixed fallbacks below $HOME,
 * and the Documents folder from the user-dirs file. An XDG variable counts only when it starts
 * with a slash; an unset HOME puts the fallbacks under the root, as in /.config.
 */
#include "sys/user_folders.h"

#include <sys/stat.h>

#include <cstdlib>

#include "util/ini_value.h"

namespace pelmora {

std::string home_folder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

std::string config_folder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    return config;
  }
  return home_folder() + "/.config";
}

std::string state_folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    return state;
  }
  return home_folder() + "/.local/state";
}

std::string data_folder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') {
    return data;
  }
  return home_folder() + "/.local/share";
}

std::string documents_folder() {
  // The user-dirs file is a shell fragment of NAME="value" lines; its only
  // variable is $HOME at the start of a value.
  std::optional<std::string> stored =
      read_ini_value(config_folder() + "/user-dirs.dirs", "", "XDG_DOCUMENTS_DIR");
  if (stored && !stored->empty()) {
    std::string folder = *stored;
    if (folder.rfind("$HOME", 0) == 0) {
      // With home at /home/u, "$HOME/Docs" becomes "/home/u/Docs"; substr(5) drops the five
      // characters of $HOME.
      folder = home_folder() + folder.substr(5);
    }
    // A value that is still not absolute falls back to ~/Documents.
    if (folder.front() == '/') {
      return folder;
    }
  }
  return home_folder() + "/Documents";
}

bool is_existing_folder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace pelmora
