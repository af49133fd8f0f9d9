/*
 * Tests scrape_pelmora_page, which takes a page's text and returns PelmoraPageValues. The first
 * test gives each page a single field and expects every other field empty, so it shows that each
 * value is found only by its own mark. The second test shows how the stream links are chosen from
 * the quality keys.
 */
#include "grab/pelmora_page.h"

#include <gtest/gtest.h>

#include <string>

#include "util/format_helpers.h"

namespace pelmora {
namespace {

// kFavouritesMark opens the div whose text holds the count. The tooltip's "73 favourites" is
// passed over and the element's text "73" is taken.
const std::string kFavouritesMark = "<div class=\"rb-new__info\" data-tooltip=\"";

TEST(PelmoraPageTest, CutsTitleStatisticsAndDuration) {
  // Each page shows one value; the others are expected empty.
  enum class Field { kTitle, kViews, kFavourites, kLength };
  struct Case {
    const char* name;
    std::string page;
    Field field;
    std::string value;
  };
  // A comma cuts the title only when it comes before "</title>", and without "</title>" the title
  // is empty. Entities such as "&amp;" are decoded and blanks are trimmed. The duration must be a
  // whole number after "duration" in "videoModel"; "+95" with spaces passes, while 754.5, null and
  // 2147483648 (one past the largest signed 32-bit value) all leave it empty.
  const Case cases[] = {
      {"title stops at its first comma", "<title>Funny cat, part 2 - Pelmora</title>",
       Field::kTitle, "Funny cat"},
      {"a comma after the title does not cut it", "<title>Funny cat - Pelmora</title><p>a, b</p>",
       Field::kTitle, "Funny cat - Pelmora"},
      {"no comma anywhere: the title ends at its closing tag", "<title>Funny cat - Pelmora</title>",
       Field::kTitle, "Funny cat - Pelmora"},
      {"title with attributes, decoded", "<title lang=\"en\"> A &amp; B </title>,", Field::kTitle,
       "A & B"},
      {"no title element", "<head></head>,", Field::kTitle, ""},
      {"no closing title tag", "<title>Funny cat, part 2", Field::kTitle, ""},
      {"views as text", "<i class=\"pm-icon eye cobalt-dark\"></i><span> 1,234 </span>",
       Field::kViews, "1,234"},
      {"views without their span", "<i class=\"pm-icon eye cobalt-dark\"></i><b>5</b>",
       Field::kViews, ""},
      {"views mark missing", "<html><span> 1,234 </span>", Field::kViews, ""},
      {"favourites are the element's text", kFavouritesMark + "73 favourites\">73</div>",
       Field::kFavourites, "73"},
      {"favourites mark missing", "<html><div>73</div>", Field::kFavourites, ""},
      {"duration", "{\"videoModel\":{\"duration\":754,\"x\":1}}", Field::kLength, SecToTime(754)},
      {"duration with spaces and sign", "\"videoModel\":{\"duration\": +95 ,", Field::kLength,
       SecToTime(95)},
      {"fractional duration", "{\"videoModel\":{\"duration\":754.5,\"x\":1}}", Field::kLength, ""},
      {"duration beyond 32 bits", "{\"videoModel\":{\"duration\":2147483648,\"x\":1}}",
       Field::kLength, ""},
      {"duration not a number", "{\"videoModel\":{\"duration\":null,\"x\":1}}", Field::kLength, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each page is scraped separately, so no value can leak from one case into the next.
    const PelmoraPageValues got = scrape_pelmora_page(c.page);
    EXPECT_EQ(got.title, c.field == Field::kTitle ? c.value : "");
    EXPECT_EQ(got.views, c.field == Field::kViews ? c.value : "");
    EXPECT_EQ(got.favorited, c.field == Field::kFavourites ? c.value : "");
    EXPECT_EQ(got.Length, c.field == Field::kLength ? c.value : "");
  }
}

// url takes 480p first, then 240p, then 144p, whatever their order on the page. url_hq takes only
// 720p, and a key such as 1080p is ignored.
TEST(PelmoraPageTest, PicksStreamsByKeyPreferenceNotPageOrder) {
  struct Case {
    const char* name;
    std::string page;
    std::optional<std::string> url;
    std::optional<std::string> url_hq;
  };
  const Case cases[] = {
      {"480p wins over an earlier 240p", R"({"240p":"A","480p":"B"})", "B", std::nullopt},
      {"240p wins over 144p", R"({"144p":"C","240p":"A"})", "A", std::nullopt},
      {"144p alone", R"({"144p":"C"})", "C", std::nullopt},
      {"720p alone is only the HD stream", R"({"720p":"D"})", std::nullopt, "D"},
      {"both", R"({"720p":"D","480p":"B"})", "B", "D"},
      {"no keys", R"({"1080p":"E"})", std::nullopt, std::nullopt},
      {"escaped slashes, and a \\u escape loses its backslash only",
       R"({"480p":"https:\/\/cdn.pelmora.com\/v\/1.mp4?a=1\u0026b=2"})",
       "https://cdn.pelmora.com/v/1.mp4?a=1u0026b=2", std::nullopt},
      {"unterminated value", R"({"480p":"B)", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PelmoraPageValues got = scrape_pelmora_page(c.page);
    EXPECT_EQ(got.url, c.url);
    EXPECT_EQ(got.url_hq, c.url_hq);
  }
}

}  // namespace
}  // namespace pelmora
