/*
 * Checks that to_utf8 turns a page body into UTF-8 by the charset parameter of a Content-Type
 * value, and that a cut-off final character becomes a replacement mark instead of vanishing.
 */
#include "net/charset.h"

#include <gtest/gtest.h>

#include <string_view>

namespace pelmora {
namespace {

using namespace std::string_view_literals;

TEST(CharsetTest, PageTextBecomesUtf8ByTheDeclaredCharset) {
  struct Case {
    const char* content_type;
    std::string_view body;
    const char* text;
  };
  // The parameter name matches in any letter case, with blanks around the equals sign and with
  // quotes. With no charset, an unknown one, or a parameter that only ends in "charset", the body
  // comes back byte for byte.
  const Case cases[] = {
      {"text/html", "caf\xC3\xA9"sv, "caf\xC3\xA9"},
      {"text/html; charset=UTF-8", "caf\xC3\xA9"sv, "caf\xC3\xA9"},
      {"text/html; charset=ISO-8859-1", "caf\xE9"sv, "caf\xC3\xA9"},
      {"text/html;charset=\"windows-1252\"", "\x80 5"sv, "\xE2\x82\xAC 5"},
      {"text/html; Charset = KOI8-R", "\xC4\xC1"sv, "\xD0\xB4\xD0\xB0"},
      {"text/html; charset=utf-16le", "A\0"sv, "A"},
      // A cut-off character at the end is marked, not dropped silently.
      {"text/html; charset=utf-16le", "A\0B"sv, "A\xEF\xBF\xBD"},
      {"text/html; charset=no-such-charset", "caf\xE9"sv, "caf\xE9"},
      {"text/html; foocharset=latin1", "caf\xE9"sv, "caf\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content_type);
    EXPECT_EQ(to_utf8(c.body, c.content_type), c.text);
  }
}

}  // namespace
}  // namespace pelmora
