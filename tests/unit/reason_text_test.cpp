#include "util/reason_text.h"

#include <gtest/gtest.h>

#include "download/failure_reasons.h"

namespace pelmora {
namespace {

TEST(ReasonText, FiguresGoIntoTheirPlacesInOnePass) {
  struct Case {
    const char* pattern;
    std::vector<std::string> figures;
    const char* filled;
  };
  const Case cases[] = {
      {"incomplete (%1 of %2)", {"4.9", "100.0 KB"}, "incomplete (4.9 of 100.0 KB)"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      // A figure that holds a marker stays as it is: a folder may be named "%2".
      {"could not write in %1: %2", {"/tmp/%2", "disk"}, "could not write in /tmp/%2: disk"},
      {"%1 and %3 and 100%", {"one"}, "one and %3 and 100%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fill_figures(c.pattern, c.figures), c.filled) << c.pattern;
  }
}

TEST(ReasonText, AReasonEqualsItsEnglishWordsHoweverItWasBuilt) {
  const ReasonText built = incomplete_reason(5000, 102400);
  EXPECT_EQ(built.pattern(), "incomplete (%1 of %2)");
  EXPECT_EQ(built.english(), "incomplete (4.9 of 100.0 KB)");
  // A reason read back from a kept list holds only the words.
  EXPECT_EQ(built, ReasonText("incomplete (4.9 of 100.0 KB)"));
  EXPECT_NE(built, ReasonText("incomplete (4.8 of 100.0 KB)"));
  EXPECT_TRUE(ReasonText().empty());
}

}  // namespace
}  // namespace pelmora
