/*
 * Tests explode(separator, text, limit), which splits text at each occurrence of the separator. An
 * empty separator returns the text whole, a negative limit gives no parts, and a positive limit
 * caps the count with the rest kept in the last part. An empty final part is dropped, an empty
 * text gives none, and reading stops at the first NUL byte.
 */
#include "download/explode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

TEST(Explode, SplitsByTheRulesOfSeparatorAndLimit) {
  struct Case {
    std::string separator;
    std::string text;
    std::int32_t limit;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases{
      {":", "00:01:23.45", 0, {"00", "01", "23.45"}},
      {":", "", 0, {}},
      {"", "a:b", 0, {"a:b"}},
      {":", "a:b", -1, {}},
      {":", "a:b:c", 1, {"a:b:c"}},
      {":", "a:b:c", 2, {"a", "b:c"}},
      {":", "a:b:c", 3, {"a", "b", "c"}},
      {":", "a:b:c", 9, {"a", "b", "c"}},
      {":", ":a", 0, {"", "a"}},
      {":", "a::b", 0, {"a", "", "b"}},
      {":", "a:", 0, {"a"}},
      {":", "a::", 0, {"a", ""}},
      {":", ":", 0, {""}},
      {":", "abc", 0, {"abc"}},
      {", ", "x, y, z", 0, {"x", "y", "z"}},
      {"ab", "1ab2a", 0, {"1", "2a"}},
      {":", std::string("a:b\0c:d", 7), 0, {"a", "b"}},
      {":", std::string("\0a:b", 4), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.separator + "' in '" + c.text + "' limit " + std::to_string(c.limit));
    EXPECT_EQ(explode(c.separator, c.text, c.limit), c.parts);
  }
}

}  // namespace
}  // namespace pelmora
