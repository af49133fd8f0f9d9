/*
 * Splits a text at every occurrence of a separator into a vector of parts, walking a view of the
 * text from left to right.
 */
#include "download/explode.h"

#include <algorithm>
#include <string_view>

namespace pelmora {

TDynStringArray explode(const std::string& separator, const std::string& text, std::int32_t limit) {
  TDynStringArray result;
  const std::string_view whole(text.c_str());
  if (whole.empty() || limit < 0) {
    return result;
  }
  if (separator.empty()) {
    result.emplace_back(whole);
    return result;
  }
  std::size_t pos = 0;
  while (pos < whole.size()) {
    std::size_t end = whole.find(separator, pos);
    // With limit 2 and "a,b,c", the first part is "a"; at the second, the count reaches the limit,
    // so the rest "b,c" becomes the last part.
    const bool is_last_allowed = limit > 0 && result.size() + 1 >= static_cast<std::size_t>(limit);
    if (end == std::string_view::npos || is_last_allowed) {
      end = whole.size();
    }
    result.emplace_back(whole.substr(pos, end - pos));
    // Steps past the separator; the clamp keeps pos from running beyond the text's end.
    pos = std::min(end + separator.size(), whole.size());
  }
  return result;
}

}  // namespace pelmora
