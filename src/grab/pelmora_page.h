// Cuts a Pelmora video page's values out of its raw text by fixed marks: no HTML or
// JSON parsing, so the results follow the marks exactly, also on odd pages.
#pragma once

#include <optional>
#include <string>

namespace pelmora {

struct PelmoraPageValues {
  std::string title;               // decoded; empty when the page has no complete title element
  std::string views;               // as found; empty when its mark is missing
  std::string favorited;           // as found; empty when its mark is missing
  std::string Length;              // SecToTime text; empty when the duration is not a whole number
  std::optional<std::string> url;  // the preferred standard stream, when a key exists
  std::optional<std::string> url_hq;  // the HD stream, when its key exists
};

PelmoraPageValues scrape_pelmora_page(const std::string& page);

}  // namespace pelmora
