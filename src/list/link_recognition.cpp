/*
 * Tests a pasted link against a fixed table of rows, each holding a server code, up to two site
 * texts, an optional exclusion and up to five page texts. recognise_link upper-cases the link once
 * and hands both forms to site_passes and page_passes, which test each text through contains. A
 * row whose site and page pass appends an item. A row whose site passes but whose page fails shows
 * an error. A row whose site fails, or whose exclusion is found, does nothing.
 */
#include "list/link_recognition.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pelmora {
namespace {

enum class Case { kIgnore, kMatch };

// A page text that must appear in the link; letter_case picks between the exact link and its
// upper-cased copy. Slots left unset in the table have empty text and are skipped.
struct PageText {
  std::string_view text;
  Case letter_case = Case::kIgnore;
};

// One video service. Site texts and the exclusion are compared without regard to
// case; empty texts are unused slots.
struct Row {
  std::int32_t server;
  std::array<std::string_view, 2> site;
  // When this text is found, the row is skipped with neither an item nor an error, even though its
  // site passed.
  std::string_view exclusion;
  std::array<PageText, 5> page;
};

// Short names keep the table readable: I ignores letter case, C matches it exactly.
constexpr Case I = Case::kIgnore;
constexpr Case C = Case::kMatch;

// Evaluated in this order. Every text is searched anywhere in the whole link, not in a
// parsed host or path. Some rows test a text twice or a text that another of their
// texts contains; the rows are kept as they are.
constexpr std::array<Row, 40> kRows{{
    {1, {"youtube.com", "youtu.be"}, "video.google.com", {{{"v=", C}, {"youtu.be", C}}}},
    {2, {"video.google."}, "", {{{"docid=", I}, {"vid=", I}}}},
    {3, {"break.com"}, "", {{{"index", I}, {"usercontent", I}, {"video", I}, {"html", I}}}},
    {5, {"myspace.com"}, "", {{{"VideoID=", I}, {"/video", I}}}},
    {7, {"dailymotion.com"}, "", {{{"video", I}}}},
    {19, {"teachertube.com"}, "", {{{"video", I}, {"video_id=", I}}}},
    {54, {"tangle.com"}, "", {{{"viewkey=", I}}}},
    {67, {"facebook.com"}, "", {{{"/video", I}}}},
    {54, {"godtube.com"}, "", {{{"video", I}, {"watch", C}}}},
    {48, {"vimeo.com"}, "", {{{"vimeo", I}}}},
    {21, {"blip.tv"}, "", {{{"blip.tv", C}}}},
    {22, {"veoh.com"}, "", {{{"videos", C}, {"watch", C}}}},
    {23, {"metacafe.com"}, "", {{{"watch", C}}}},
    {32, {"guba.com"}, "", {{{"watch", C}}}},
    {37, {"megavideo.com"}, "", {{{"v=", C}, {"d=", C}}}},
    {8, {"pornotube.com"}, "", {{{"m=", C}, {"m/", C}}}},
    {9, {"redtube.com"}, "", {{{"redtube.com/", C}}}},
    {16, {"megaporn.com"}, "", {{{"v=", C}}}},
    {72, {"4tube.com"}, "", {{{"/videos", C}}}},
    {71, {"beeg.com"}, "", {{{"com/", C}}}},
    {70, {"empflix.com"}, "", {{{"/videos", C}}}},
    {38, {"pornhub.com"}, "", {{{"view_video", C}}}},
    {17, {"youporn.com"}, "", {{{"watch", C}}}},
    {18, {"yuvutu.com"}, "", {{{"video_id", C}, {"video/", C}}}},
    {33, {"xvideos.com"}, "", {{{"video", C}}}},
    {kPelmoraServer,
     {kPelmoraDomain, kPelmoraAlternateDomain},
     "",
     {{{"movies", C}, {"videos", C}}}},
    {35, {"vho.com"}, "", {{{"viewvideo", I}, {"videos", I}}}},
    {40, {"spankingtube.com"}, "", {{{"video", I}}}},
    {41, {"tube8.com"}, "", {{{"tube8", C}}}},
    {68, {"gotporn.com"}, "", {{{"/video", C}}}},
    {50,
     {"xtube.com"},
     "gotporn.com",
     {{{"play", C}, {"v=", C}, {"/video", C}, {"watch.php", C}, {"watch.php", C}}}},
    {36, {"rude.com"}, "", {{{"v", C}}}},
    {81, {"alphaporno.com"}, "", {{{"/videos", C}}}},
    {55, {".xnxx.com"}, "", {{{"/video", C}}}},
    {56, {"spankwire.com"}, "", {{{"/video", C}}}},
    {57, {"keezmovies.com"}, "", {{{"/video", C}}}},
    {64, {"tnaflix.com"}, "", {{{"/video", C}}}},
    {65, {"slutload.com"}, "", {{{"/watch", C}, {"/video", C}}}},
    {66, {"drtuber.com"}, "", {{{"/video", C}}}},
    {53, {"cbs.com"}, "", {{{"video", C}, {"video.php", C}}}},
}};

// Upper-cases ASCII letters only, so other characters compare unchanged.
std::string ascii_upper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return result;
}

// A case-matching search uses the link as given; a case-ignoring one upper-cases the text the same
// way the link was upper-cased, so both sides change identically.
bool contains(const std::string& link, const std::string& upper_link, std::string_view text,
              Case letter_case) {
  if (letter_case == Case::kMatch) {
    return link.find(text) != std::string::npos;
  }
  return upper_link.find(ascii_upper(text)) != std::string::npos;
}

bool site_passes(const Row& row, const std::string& link, const std::string& upper_link) {
  const bool on_site = std::any_of(row.site.begin(), row.site.end(), [&](std::string_view domain) {
    return !domain.empty() && contains(link, upper_link, domain, Case::kIgnore);
  });
  const bool excluded =
      !row.exclusion.empty() && contains(link, upper_link, row.exclusion, Case::kIgnore);
  return on_site && !excluded;
}

bool page_passes(const Row& row, const std::string& link, const std::string& upper_link) {
  return std::any_of(row.page.begin(), row.page.end(), [&](const PageText& page) {
    return !page.text.empty() && contains(link, upper_link, page.text, page.letter_case);
  });
}

}  // namespace

// Every row is tried, so one link can append several items, or append one and also show an error
// from another row. Example with the kPelmoraServer row: kExampleAddress contains the domain and a
// lower-case "videos", so an item is appended. The same address fully upper-cased still passes the
// case-ignoring site test but fails the case-matching page texts, so only the error is shown.
bool recognise_link(const std::string& link, ItemList& items, MessageSink& messages) {
  const std::string upper_link = ascii_upper(link);
  bool added = false;
  for (const Row& row : kRows) {
    if (!site_passes(row, link, upper_link)) {
      continue;
    }
    if (page_passes(row, link, upper_link)) {
      // add_item's result is not checked; only added records that something was appended.
      items.add_item(row.server, link);
      added = true;
    } else {
      messages.show_error("Invalid link. Example: " + std::string(kExampleAddress));
    }
  }
  return added;
}

}  // namespace pelmora
