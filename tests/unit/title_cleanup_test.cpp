#include "download/title_cleanup.h"

#include <gtest/gtest.h>

#include <array>

namespace pelmora {
namespace {

TEST(TitleCleanup, RemovesTheSetThenTheWordThenTrims) {
  struct Case {
    const char* title;
    const char* cleaned;
  };
  constexpr std::array cases{
      Case{"Cats: a \"long\" story - part 1/2?", "Cats a long story  part 12"},
      Case{"a*b|c\\d\r\ne", "abcde"},
      Case{"<b>bold</b>", "<b>bold<b>"},
      Case{"Best of YouTube 2009", "Best of  2009"},
      Case{"yOuTuBe", ""},
      Case{"youyoutubetube", "youtube"},
      Case{"You-Tube clip", "clip"},
      Case{"\t  spaced\x01 ", "spaced"},
      Case{"?*:|", ""},
      Case{"caf\xc3\xa9 \xe2\x80\x94 ok", "caf\xc3\xa9 \xe2\x80\x94 ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(clean_title(c.title), c.cleaned);
  }
}

}  // namespace
}  // namespace pelmora
