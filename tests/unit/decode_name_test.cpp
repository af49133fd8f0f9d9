#include "grab/decode_name.h"

#include <gtest/gtest.h>

#include <array>

namespace pelmora {
namespace {

TEST(DecodeName, RunsThePassesInTheirOrder) {
  struct Case {
    const char* name;
    const char* decoded;
  };
  constexpr std::array cases{
      Case{"", ""},
      Case{"A &amp; B&#039;s", "A & B's"},
      Case{"B&#39;s", "B's"},
      Case{"a&nbsp;b", "a b"},
      Case{"&quot;hi&quot;", "\"hi\""},
      // Entities are decoded one level deep.
      Case{"&amp;quot;", "&quot;"},
      Case{"&AMP; &LT; &lt; &#38;", "&AMP; &LT; &lt; &#38;"},
      // "%25" is peeled twice, so nested escapes decode up to two levels.
      Case{"%2520", " "},
      Case{"%2525", "%"},
      Case{"%2522", "\""},
      Case{"%252522", "\""},
      Case{"%252526", "&"},
      Case{"%252525", "%25"},
      Case{"%2f", "%2f"},
      Case{"%2F", "/"},
      Case{"x%0Ay", "xy"},
      Case{"x%5Cy", "xy"},
      Case{"%0a %0D %21 %40 \\u0026", "%0a %0D %21 %40 \\u0026"},
      Case{"%22%26%27%5B%20%5D%3A%2F%3F%3B%3D%2C%2B%7B%7C%7D", "\"&'[ ]:/?;=,+{|}"},
      Case{"http%3A%2F%2Fcdn.example%2Fv.flv%3Fa%3D1%26b%3D2", "http://cdn.example/v.flv?a=1&b=2"},
      // Backslash pairs vanish before escaped slashes become slashes.
      Case{"a\\/b\\/c", "a/b/c"},
      Case{"\\\\\\/", "/"},
      Case{"a\\\\b", "ab"},
      Case{"a\\b", "a\\b"},
      Case{"%5C%5C/", "/"},
      // Matches never overlap and a pass does not match its own replacement.
      Case{"%%2525", "%%"},
      Case{"&amp;amp;", "&amp;"},
      Case{"Caf\xc3\xa9 &amp; cr\xc3\xa8me", "Caf\xc3\xa9 & cr\xc3\xa8me"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_decode_name(c.name), c.decoded);
  }
}

}  // namespace
}  // namespace pelmora
