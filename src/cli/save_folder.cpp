#include "cli/save_folder.h"

#include "sys/user_folders.h"
#include "util/ini_value.h"

namespace pelmora {
namespace {

// The window's settings file in the user's configuration folder.
std::string window_settings_path() {
  return config_folder() + "/Brevando/Pelmora Video Downloader.conf";
}

}  // namespace

std::string default_save_folder() {
  const std::optional<std::string> stored =
      read_ini_value(window_settings_path(), "General", "path");
  if (stored && is_existing_folder(*stored)) {
    return *stored;
  }
  return documents_folder();
}

}  // namespace pelmora
