#include "util/display_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace pelmora {
namespace {

using namespace std::string_literals;

TEST(DisplayText, TakesOutControlsAndEscapeSequences) {
  struct Case {
    std::string text;
    std::string shown;
    LineBreaks breaks = LineBreaks::kDrop;
  };
  const std::array cases{
      Case{"plain caf\xc3\xa9 <b>x</b>", "plain caf\xc3\xa9 <b>x</b>"},
      // Window title, clear screen, colours, cursor moves, a bare ESC at the end.
      Case{"a\x1b]0;owned\x07z", "az"},
      Case{"a\x1b]2;owned\x1b\\z", "az"},
      Case{"a\x1b]0;owned\xc2\x9cz", "az"},
      Case{"\x1b[2J\x1b[H\x1b[1;31mred\x1b[0m", "red"},
      Case{"up\x1b[3Aand\x1b[?25l", "upand"},
      Case{"charset\x1b(0q\x1b"
           "c\x1b",
           "charsetq"},
      Case{"unfinished\x1b]0;rest", "unfinished"},
      // NUL, other C0 controls, DEL and the C1 range.
      Case{".bash_aliases\0 Funny Cats"s, ".bash_aliases Funny Cats"},
      Case{"a\tb\rc\nd\x7f"
           "e",
           "abcde"},
      Case{"c1\xc2\x80\xc2\x9b"
           "2J\xc2\x9f"
           "end",
           "c12Jend"},
      Case{"lines\r\nkept\n", "lines\nkept\n", LineBreaks::kKeep},
      // Invalid UTF-8 is replaced; a stray byte of the C1 range is no character.
      Case{"bad\xff\xc3", "bad\xef\xbf\xbd\xef\xbf\xbd"},
      Case{"\x9b"
           "2J",
           "\xef\xbf\xbd"
           "2J"},
      Case{"overlong\xc0\xaf", "overlong\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(display_text(c.text, c.breaks), c.shown);
  }
}

TEST(DisplayText, CutsOnCharacterBoundariesByTerminalColumns) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::string cut;
    std::size_t width;  // of the whole text
  };
  // "日本語" takes two columns per character; "é" is two bytes and one column.
  const std::array cases{
      Case{"abcdef", 4, "abcd", 6},
      Case{"caf\xc3\xa9s", 4, "caf\xc3\xa9", 5},
      Case{"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 5, "\xe6\x97\xa5\xe6\x9c\xac", 6},
      Case{"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 1, "", 6},
      Case{"e\xcc\x81", 1, "e\xcc\x81", 1},
      Case{"short", 80, "short", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cut_to_width(c.text, c.columns), c.cut);
    EXPECT_EQ(display_width(c.text), c.width);
  }
}

}  // namespace
}  // namespace pelmora
