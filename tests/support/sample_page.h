// A small Pelmora video page for grab tests: the markers the grabber cuts its values
// from, embedded in ordinary markup.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

struct SamplePage {
  // The title element's full text, or nullopt for a page without one.
  std::optional<std::string> title = "Funny cat, part 2 - Pelmora";
  // The view counter's text inside its <span>, or nullopt for a page without it.
  std::optional<std::string> views = " 1,234 ";
  // The favourites element's text, or nullopt for a page without it.
  std::optional<std::string> favourites = "73";
  // The video model's duration value as it stands in the page, or nullopt.
  std::optional<std::string> duration = "754";
  // Stream keys ("480p") with their values as they stand in the page (escaped), in
  // page order.
  std::vector<std::pair<std::string, std::string>> streams;
};

std::string make_pelmora_page(const SamplePage& page);

// An address as the site's pages embed it: with escaped slashes.
std::string escaped(const std::string& url);

}  // namespace pelmora::testing
