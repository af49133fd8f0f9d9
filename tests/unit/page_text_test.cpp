/*
 * Tests the page_text helpers, which count positions from 1. find returns the position of the
 * first match at or after the start, and 0 for no match, a start of 0, a start past the end, or
 * empty text. cut takes a count of characters from a start and clips it to the text. trim_controls
 * strips blanks and control bytes from both ends but keeps non-ASCII bytes.
 */
#include "grab/page_text.h"

#include <gtest/gtest.h>

#include "util/trim_controls.h"

namespace pelmora {
namespace {

TEST(PageTextTest, FindCutAndTrimCountFromOneAndClip) {
  struct Case {
    const char* name;
    std::string got;
    std::string expected;
  };
  // In "ab,cd,ef" the commas are at positions 3 and 6. find from 4 gives 6, cut(4, 2) gives "cd",
  // and cut(7, 10) is clipped to "ef". cut from 9 starts past the eight characters and gives "".
  const std::string text = "ab,cd,ef";
  const Case cases[] = {
      {"find from 1", std::to_string(page_text::find(text, ",", 1)), "3"},
      {"find from a match", std::to_string(page_text::find(text, ",", 3)), "3"},
      {"find after a match", std::to_string(page_text::find(text, ",", 4)), "6"},
      {"find nothing", std::to_string(page_text::find(text, "x", 1)), "0"},
      {"find from 0", std::to_string(page_text::find(text, "a", 0)), "0"},
      {"find past the end", std::to_string(page_text::find(text, "a", 20)), "0"},
      {"find in empty text", std::to_string(page_text::find("", "", 1)), "0"},
      {"cut", page_text::cut(text, 4, 2), "cd"},
      {"cut clipped", page_text::cut(text, 7, 10), "ef"},
      {"cut of nothing", page_text::cut(text, 2, 0), ""},
      {"cut of a negative count", page_text::cut(text, 2, -5), ""},
      {"cut past the end", page_text::cut(text, 9, 1), ""},
      {"trim", trim_controls("\t\r\n  a b \x01"), "a b"},
      {"trim keeps non-ASCII", trim_controls(" \xC3\xA9 "), "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}

}  // namespace
}  // namespace pelmora
