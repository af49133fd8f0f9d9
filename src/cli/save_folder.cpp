/*
 * Reads the path setting from the settings file in the configuration folder; a missing entry, or a
 * path that is no longer a folder, yields Documents.
 */
#include "cli/save_folder.h"

#include "settings/setting_keys.h"
#include "sys/user_folders.h"
#include "util/ini_value.h"

namespace pelmora {

std::string default_save_folder() {
  const std::optional<std::string> stored =
      read_ini_value(settings_file_in(config_folder(), kSettingsKey), kSettingsFileSection,
                     std::string(setting::kPath.name));
  if (stored && is_existing_folder(*stored)) {
    return *stored;
  }
  return documents_folder();
}

}  // namespace pelmora
