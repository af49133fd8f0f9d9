#include "grab/pelmora_page.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "grab/decode_name.h"
#include "grab/page_text.h"
#include "grab/pelmora_markers.h"
#include "util/format_helpers.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

namespace marks = pelmora_markers;
using page_text::cut;
using page_text::find;
using page_text::Pos;

constexpr Pos length_of(std::string_view mark) {
  return static_cast<Pos>(mark.size());
}

std::string cut_title(const std::string& page) {
  const Pos p = find(page, marks::kTitleOpen, 1);
  const Pos q = find(page, marks::kTagEnd, p);
  const Pos e1 = find(page, marks::kTitleClose, q);
  const Pos e2 = find(page, marks::kTitleStop, q);
  // A comma ends the title when it comes before the closing tag; without any comma
  // behind the ">" the title runs to the closing tag.
  const Pos end = (e2 != 0 && e2 <= e1) ? e2 : e1;
  return _decode_name(trim_controls(cut(page, q + 1, end - q - 1)));
}

std::string cut_views(const std::string& page) {
  const Pos a = find(page, marks::kViewsMark, 1);
  const Pos b = find(page, marks::kSpanOpen, a);
  if (b == 0) {
    return {};
  }
  const Pos from = b + length_of(marks::kSpanOpen);
  const Pos c = find(page, marks::kClosingTag, from);
  return trim_controls(cut(page, from, c - from));
}

std::string cut_favourites(const std::string& page) {
  const Pos a = find(page, marks::kFavouritesMark, 1);
  const Pos b = find(page, marks::kTagEnd, a);
  if (b == 0) {
    return {};
  }
  const Pos c = find(page, marks::kClosingTag, b + 1);
  return trim_controls(cut(page, b + 1, c - b - 1));
}

std::string cut_length(const std::string& page) {
  const Pos a = find(page, marks::kVideoModel, 1);
  const Pos b = find(page, marks::kDuration, a);
  const Pos from = b + length_of(marks::kDuration);
  const Pos c = find(page, marks::kDurationEnd, from);
  const std::string text = trim_controls(cut(page, from, c - from));
  // Only a whole number of seconds that fits 32 bits counts; anything else leaves
  // the duration empty without a message.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
  }
  std::int32_t seconds = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return {};
  }
  try {
    return SecToTime(seconds);
  } catch (...) {
    return {};
  }
}

// The address behind a stream key at position k: decoded, then without any
// backslash that is still in it.
std::string stream_address(const std::string& page, Pos k, std::string_view key) {
  const Pos from = k + length_of(key);
  const Pos v = find(page, marks::kValueEnd, from);
  std::string address = _decode_name(trim_controls(cut(page, from, v - from)));
  address.erase(std::remove(address.begin(), address.end(), '\\'), address.end());
  return address;
}

}  // namespace

PelmoraPageValues scrape_pelmora_page(const std::string& page) {
  PelmoraPageValues values;
  values.title = cut_title(page);
  values.views = cut_views(page);
  values.favorited = cut_favourites(page);
  values.Length = cut_length(page);
  // The first key of the preference list that occurs anywhere wins, wherever it is.
  for (const std::string_view key : marks::kStandardStreamKeys) {
    if (const Pos k = find(page, key, 1); k != 0) {
      values.url = stream_address(page, k, key);
      break;
    }
  }
  if (const Pos k = find(page, marks::kHdStreamKey, 1); k != 0) {
    values.url_hq = stream_address(page, k, marks::kHdStreamKey);
  }
  return values;
}

}  // namespace pelmora
