/*
 * Checks how a settings key becomes a configuration file path, and that the key table has no
 * duplicate entries. settings_file_in turns backslashes into folder separators, drops repeated,
 * leading and trailing ones, and appends ".conf". The second test inserts each key and name pair
 * into a set, so a repeated pair fails its insertion.
 */
#include "settings/setting_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

namespace pelmora {
namespace {

TEST(SettingKeys, EachKeyIsAFileInTheConfigurationFolder) {
  struct Case {
    const char* key;
    const char* file;
  };
  constexpr std::array kCases{
      Case{kSettingsKey, "/home/ann/.config/Brevando/Pelmora Video Downloader.conf"},
      Case{kDesktopSettingsKey, "/home/ann/.config/Brevando/Pelmora Video Downloader Desktop.conf"},
      // The configuration folder stands only for a leading "SOFTWARE".
      Case{"SOFTWARE\\Maker\\Tool", "/home/ann/.config/Maker/Tool.conf"},
      Case{"\\Maker\\SOFTWARE\\Tool\\", "/home/ann/.config/Maker/SOFTWARE/Tool.conf"},
      Case{"\\\\Maker\\\\Tool\\\\", "/home/ann/.config/Maker/Tool.conf"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(settings_file_in("/home/ann/.config", c.key), c.file);
  }
}

TEST(SettingKeys, NoTwoValuesOfAKeyShareAName) {
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (const SettingKey& setting : kSettingKeys) {
    SCOPED_TRACE(std::string(setting.name));
    EXPECT_TRUE(seen.emplace(setting.key, setting.name).second);
  }
}

}  // namespace
}  // namespace pelmora
