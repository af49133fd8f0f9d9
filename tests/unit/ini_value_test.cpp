/*
 * Tests the settings-file helpers. unescape_ini_value turns a stored text into its value.
 * read_ini_value reads one key of one section from a file on disk and gives an empty optional when
 * the key, section or file is missing.
 */
#include "util/ini_value.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace pelmora {
namespace {

TEST(IniValue, UnescapesStoredTexts) {
  struct Case {
    const char* stored;
    const char* value;
  };
  // Quotes around the whole value are removed, keeping inner blanks. A doubled backslash or a
  // backslash before a quote becomes one character, a \x escape is written out in UTF-8, and a
  // leading @@ becomes one @.
  constexpr std::array cases{
      Case{"/home/ann/My Videos", "/home/ann/My Videos"},
      Case{"\"/home/ann/a,b;c\"", "/home/ann/a,b;c"},
      Case{"\" /lead\"", " /lead"},
      Case{"C:\\\\Videos\\\\", "C:\\Videos\\"},
      Case{"say \\\"hi\\\"", "say \"hi\""},
      Case{"caf\\xe9", "caf\xc3\xa9"},
      Case{"@@at", "@at"},
      Case{"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(unescape_ini_value(c.stored), c.value);
  }
}

TEST(IniValue, FindsTheKeyOnlyInItsSection) {
  const auto path = std::filesystem::temp_directory_path() / "pelmora_ini_value_test.conf";
  {
    // The inner block closes the stream, so the file is flushed before read_ini_value opens it.
    std::ofstream file(path);
    file << "top=1\n[Other]\npath=/wrong\n\n[General]\nformat=3\npath = /home/ann/Videos\n";
  }
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  // An empty section name reads keys above the first header. Blanks around the equals sign are
  // dropped, and the same key under another section is not matched.
  const std::array cases{
      Case{"General", "path", "/home/ann/Videos"},
      Case{"General", "format", "3"},
      Case{"General", "auto", std::nullopt},
      Case{"Missing", "path", std::nullopt},
      Case{"", "top", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(read_ini_value(path.string(), c.section, c.key), c.value);
  }
  std::filesystem::remove(path);
  // Once the file is gone, the same lookup that succeeded above yields no value.
  EXPECT_EQ(read_ini_value(path.string(), "General", "path"), std::nullopt);
}

}  // namespace
}  // namespace pelmora
