/*
 * Builds the text of a Pelmora video page from a SamplePage, adding the title, views, favourites
 * and duration only when set. The streams are joined into the player's "sources" object in their
 * vector order; their values go in exactly as given.
 */
#include "sample_page.h"

namespace pelmora::testing {

std::string make_pelmora_page(const SamplePage& page) {
  std::string text = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  if (page.title) {
    text += "<title>" + *page.title + "</title>\n";
  }
  text += "</head>\n<body>\n<div class=\"video-info\">\n";
  if (page.views) {
    text += "<div class=\"views\"><i class=\"pm-icon eye cobalt-dark\"></i><span>" + *page.views +
            "</span></div>\n";
  }
  if (page.favourites) {
    text += "<div class=\"rb-new__info\" data-tooltip=\"Added to favourites\">" + *page.favourites +
            "</div>\n";
  }
  text += "</div>\n<script>\nvar player = {";
  if (page.duration) {
    text += "\"videoModel\":{\"id\":4711,\"duration\":" + *page.duration + ",\"hd\":true},";
  }
  text += "\"sources\":{";
  bool first = true;
  for (const auto& [key, value] : page.streams) {
    // The first pair gets no leading comma: for streams {"480p","a"},{"720p","b"} this yields
    // "480p":"a","720p":"b".
    text += (first ? "\"" : ",\"") + key + "\":\"" + value + "\"";
    first = false;
  }
  text += "}};\n</script>\n</body>\n</html>\n";
  return text;
}

std::string escaped(const std::string& url) {
  std::string text;
  for (const char c : url) {
    text += c == '/' ? std::string("\\/") : std::string(1, c);
  }
  return text;
}

}  // namespace pelmora::testing
