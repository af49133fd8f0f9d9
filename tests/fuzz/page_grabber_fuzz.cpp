// Fuzz target: the page grabber's cutting of values out of a page, and the text
// operations it cuts with, at any positions.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "grab/page_text.h"
#include "grab/pelmora_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  pelmora::scrape_pelmora_page(page);

  // The first bytes choose a position and a count; the rest is searched and cut.
  if (size >= 4) {
    namespace text = pelmora::page_text;
    const auto from = static_cast<text::Pos>(static_cast<std::int16_t>(data[0] | data[1] << 8));
    const auto count = static_cast<text::Pos>(static_cast<std::int16_t>(data[2] | data[3] << 8));
    const std::string_view rest = std::string_view(page).substr(4);
    const std::string_view pattern = rest.substr(0, rest.size() % 5);
    const text::Pos found = text::find(rest, pattern, from);
    const std::string piece = text::cut(rest, from, count);
    // A find names a place at or after its start where the pattern stands; a cut
    // never gives more than it was asked for.
    const bool found_right =
        found == 0 || (found >= from && found <= static_cast<text::Pos>(rest.size()) + 1 &&
                       rest.substr(static_cast<std::size_t>(found - 1), pattern.size()) == pattern);
    if (!found_right || static_cast<text::Pos>(piece.size()) > std::max<text::Pos>(count, 0)) {
      std::abort();
    }
  }
  return 0;
}
