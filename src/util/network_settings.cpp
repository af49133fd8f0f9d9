/*
 * Fills the CA bundle and the resolve entries from the environment. The resolve variable is split
 * on commas, and each piece is trimmed.
 */
#include "util/network_settings.h"

#include <cstdlib>
#include <string_view>

#include "util/trim_controls.h"

namespace pelmora {

NetworkSettings network_settings_from_environment() {
  NetworkSettings settings;
  if (const char* bundle = std::getenv("PELMORA_CA_BUNDLE"); bundle != nullptr) {
    settings.ca_bundle = bundle;
  }
  if (const char* resolve = std::getenv("PELMORA_RESOLVE"); resolve != nullptr) {
    const std::string_view entries(resolve);
    std::size_t start = 0;
    // The <= also examines the piece after a final comma. Empty pieces are dropped, so "x,,y,"
    // yields two entries.
    while (start <= entries.size()) {
      std::size_t comma = entries.find(',', start);
      if (comma == std::string_view::npos) {
        comma = entries.size();
      }
      const std::string entry = trim_controls(entries.substr(start, comma - start));
      if (!entry.empty()) {
        settings.resolve.push_back(entry);
      }
      start = comma + 1;
    }
  }
  return settings;
}

}  // namespace pelmora
