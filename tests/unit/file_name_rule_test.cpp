#include "download/file_name_rule.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "temp_folder.h"
#include "util/display_text.h"

namespace pelmora {
namespace {

using namespace std::string_literals;

constexpr const char* kPage = "https://www.pelmora.com/videos/cats-42/?list=1#top";

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// The parts one after the other. Appending keeps GCC 12 at -O3 from a false warning of
// overlapping copies that `"literal" + std::string(...)` raises.
template <typename... Parts>
std::string joined(const Parts&... parts) {
  std::string text;
  (text += ... += parts);
  return text;
}

TEST(FileNameRule, GivesOneSafeNameForTheCasesThatMatter) {
  const std::string cjk = "\xe6\x97\xa5";  // three bytes, one character
  const std::string e_acute = "\xc3\xa9";  // two bytes
  struct Case {
    std::string title;
    std::string page;
    std::string name;
  };
  const std::array cases{
      Case{"Funny cat", kPage, "Funny cat"},
      // A NUL would cut the name where the file system sees it.
      Case{".bash_aliases\0 Funny Cats"s, kPage, "bash_aliases Funny Cats"},
      Case{"..hidden", kPage, "hidden"},
      Case{". . .x", kPage, "x"},
      Case{"../../etc/passwd", kPage, "etcpasswd"},
      Case{"a\\b/c", kPage, "abc"},
      Case{"\x1b]0;owned\x07tab\tbed\x7f\xc2\x85", kPage, "tabbed"},
      Case{"bad\xff", kPage, "bad\xef\xbf\xbd"},
      // Nothing left but dots and blanks: the page address's last segment, else "video".
      Case{"", kPage, "cats-42"},
      Case{" . .. ", kPage, "cats-42"},
      Case{"\x01\x02", "https://www.pelmora.com/videos/.x%2F\x1b[2J", "x%2F"},
      Case{"...", "https://www.pelmora.com/videos/..", "video"},
      Case{"", "", "video"},
      // Names Windows reserves, with and without an extension, in any letter case.
      Case{"CON", kPage, "CON_"},
      Case{"con.tar", kPage, "con_.tar"},
      Case{"Lpt9 .x", kPage, "Lpt9_ .x"},
      Case{"nul", "", "nul_"},
      Case{"", "https://www.pelmora.com/videos/aux", "aux_"},
      Case{"COM10", kPage, "COM10"},
      Case{"CONSOLE", kPage, "CONSOLE"},
      // Cut to the limit on a character boundary, blanks at the cut trimmed.
      Case{repeated("a", 300), kPage, repeated("a", 246)},
      Case{repeated(cjk, 100), kPage, repeated(cjk, 82)},
      Case{joined("a", repeated(e_acute, 200)), kPage, joined("a", repeated(e_acute, 122))},
      Case{repeated("a", 245) + " b", kPage, repeated("a", 245)},
      Case{joined("CON.", repeated("x", 300)), kPage, joined("CON_.", repeated("x", 241))},
      // Found by fuzzing: the suffix pushed a blank to the cut, which then ended the name.
      Case{joined("con.", repeated("a", 240), " b"), kPage, joined("con_.", repeated("a", 240))},
  };
  ASSERT_EQ(base_name_limit(), 246u);  // 255 less ".mpeg" and "_Xyz"
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(file_name_for_title(c.title, c.page), c.name);
  }
}

// Random titles and addresses, rich in the bytes that matter: every name is one
// short, visible, valid path component, and the longest final name made from it can be
// created as a file of its own in a real folder.
TEST(FileNameRule, EveryNameIsOneVisibleComponentWithinTheLimit) {
  constexpr std::array<const char*, 16> kPieces{
      "\0", "\x01", "\x1b", "[2J",  "]0;",      "\x07",         ".",    " ",
      "/",  "\\",   "CON",  "\x7f", "\xc2\x9b", "\xe6\x97\xa5", "\xff", "\xc3"};
  std::mt19937 random(20240611);
  const testing::TempFolder folder;
  auto random_text = [&random, &kPieces](std::size_t most) {
    std::string text;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, most)(random);
    while (text.size() < length) {
      if (random() % 3 == 0) {
        text += static_cast<char>(random() % 256);
      } else {
        const char* piece = kPieces[random() % kPieces.size()];
        text += piece[0] == '\0' ? std::string(1, '\0') : std::string(piece);
      }
    }
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string title = random_text(round % 10 == 0 ? 600 : 40);
    const std::string page = random_text(30);
    const std::string name = file_name_for_title(title, page);
    SCOPED_TRACE(::testing::PrintToString(title) + " " + ::testing::PrintToString(page));
    ASSERT_FALSE(name.empty());
    ASSERT_LE(name.size(), base_name_limit());
    // Valid UTF-8 without control characters: the display clean-up changes nothing.
    ASSERT_EQ(display_text(name), name);
    ASSERT_EQ(name.find_first_of("/\\"), std::string::npos);
    ASSERT_NE(name.front(), '.');
    ASSERT_NE(name.front(), ' ');
    ASSERT_NE(name.back(), ' ');
    ASSERT_EQ(file_name_for_title(name, ""), name);

    const std::string longest = folder.file(name + "_Xyz.mpeg");
    const int fd = ::open(longest.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    ASSERT_GE(fd, 0) << name;
    ::close(fd);
    ASSERT_EQ(folder.names().size(), 1u);
    ::unlink(longest.c_str());
  }
}

}  // namespace
}  // namespace pelmora
