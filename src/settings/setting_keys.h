// The options the program stores, as one table that both front ends read: the two
// settings keys, every value in them with its name, kind and default, and where a key
// lives as a file outside Windows. The window stores and loads its options through
// these entries; pelmora-dl reads the window's save folder through the same entry and
// file rule. Every value is stored as text; a value at its default is deleted rather
// than written. Plain C++, so the command line shares it without Qt.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// The window's settings key and the key of its desktop options, with their leading and
// trailing backslashes. The desktop options live apart so that they never create the
// settings key nor change what its load selects.
inline constexpr char kSettingsKey[] = "\\SOFTWARE\\Brevando\\Pelmora Video Downloader\\";
inline constexpr char kDesktopSettingsKey[] =
    "\\SOFTWARE\\Brevando\\Pelmora Video Downloader Desktop\\";

enum class SettingKind {
  // A box's state: "1" ticked, "0" unticked; only the state that is not the default is
  // stored. A stored number above 0 reads as ticked, 0 as unticked, anything else as the
  // default.
  kFlag,
  // A 32-bit decimal integer, such as a list position; a text that is not one reads as
  // the default.
  kNumber,
  // A text as the user gave it; missing reads as empty.
  kString,
  // Kept in the desktop's keychain under its name, never in the key.
  kSecret,
};

struct SettingKey {
  std::string_view key;   // the settings key that holds the value
  std::string_view name;  // the value's name, always lower case
  SettingKind kind;
  // Flags: 1 ticked, 0 unticked. Numbers: the number a missing value stands for.
  // Texts and secrets: unused, their default is the empty text.
  std::int32_t fallback = 0;
};

namespace setting {

// The language: 10000 stands for none; a stored number is written back at every load
// and never deleted.
inline constexpr SettingKey kLanguage{kSettingsKey, "language", SettingKind::kNumber, 10000};
// The output-format list's position; -1 is no selection. A key without a stored format
// starts on the list's second entry.
inline constexpr SettingKey kFormat{kSettingsKey, "format", SettingKind::kNumber, -1};
// The "Download From" list's position; 0 is "Auto".
inline constexpr SettingKey kDownload{kSettingsKey, "download", SettingKind::kNumber, 0};
// Autostart of added downloads.
inline constexpr SettingKey kAuto{kSettingsKey, "auto", SettingKind::kFlag, 0};
// The save folder; none stored stands for the user's Documents folder, and choosing the
// Documents folder deletes the value.
inline constexpr SettingKey kPath{kSettingsKey, "path", SettingKind::kString};
// The HTTP proxy: while "proxy" is stored, so are the server, port and user name (empty
// texts too) and the password in the keychain; otherwise none of them is.
inline constexpr SettingKey kProxy{kSettingsKey, "proxy", SettingKind::kFlag, 0};
inline constexpr SettingKey kProxyServer{kSettingsKey, "server", SettingKind::kString};
inline constexpr SettingKey kProxyPort{kSettingsKey, "port", SettingKind::kString};
inline constexpr SettingKey kProxyUsername{kSettingsKey, "username", SettingKind::kString};
inline constexpr SettingKey kProxyPassword{kSettingsKey, "password", SettingKind::kSecret};

// Desktop notifications of ended downloads.
inline constexpr SettingKey kNotifications{kDesktopSettingsKey, "notifications", SettingKind::kFlag,
                                           1};
// A sleep inhibitor held while downloads or conversions run.
inline constexpr SettingKey kKeepAwake{kDesktopSettingsKey, "keepawake", SettingKind::kFlag, 1};
// What happens when all downloads have ended by themselves: the position in the window's
// "When all downloads end" list; 0 does nothing, 1 quits, 2 suspends, 3 powers off.
inline constexpr SettingKey kWhenAllEnded{kDesktopSettingsKey, "whenallended", SettingKind::kNumber,
                                          0};
// The video's title, page address and date written into converted files.
inline constexpr SettingKey kFileTags{kDesktopSettingsKey, "filetags", SettingKind::kFlag, 1};
// The download list kept between runs.
inline constexpr SettingKey kKeepList{kDesktopSettingsKey, "keeplist", SettingKind::kFlag, 0};
// The main window's size and place, as the window system's encoded geometry; deleted
// while the window is where it was first placed.
inline constexpr SettingKey kGeometry{kDesktopSettingsKey, "geometry", SettingKind::kString};
// "Downloads at once": the most downloads that run at once; 0 is no limit.
inline constexpr SettingKey kParallel{kDesktopSettingsKey, "parallel", SettingKind::kNumber, 0};
// The speed limit of all downloads together, in bytes per second as decimal text (it
// may pass 32 bits); none stored, or a text that names no speed, is no limit.
inline constexpr SettingKey kRateLimit{kDesktopSettingsKey, "ratelimit", SettingKind::kString};

}  // namespace setting

// Every stored option.
inline constexpr std::array kSettingKeys{
    setting::kLanguage,      setting::kFormat,        setting::kDownload,      setting::kAuto,
    setting::kPath,          setting::kProxy,         setting::kProxyServer,   setting::kProxyPort,
    setting::kProxyUsername, setting::kProxyPassword, setting::kNotifications, setting::kKeepAwake,
    setting::kWhenAllEnded,  setting::kKeepList,      setting::kGeometry,      setting::kParallel,
    setting::kRateLimit,     setting::kFileTags,
};

// Outside Windows each key is an INI file in the user's configuration folder: the key's
// path without its leading "SOFTWARE" (the configuration folder stands for it), its
// parts joined by "/", with ".conf" appended. The values sit in the file's
// kSettingsFileSection section.
inline constexpr char kSettingsFileSection[] = "General";

inline std::string settings_file_in(std::string_view config_folder, std::string_view key) {
  std::string path(config_folder);
  bool first = true;
  for (std::size_t start = 0; start < key.size();) {
    const std::size_t end = std::min(key.find('\\', start), key.size());
    const std::string_view part = key.substr(start, end - start);
    start = end + 1;
    if (part.empty()) {
      continue;
    }
    if (!first || part != "SOFTWARE") {
      path += '/';
      path += part;
    }
    first = false;
  }
  return path + ".conf";
}

}  // namespace pelmora
