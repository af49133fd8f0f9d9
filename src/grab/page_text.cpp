/*
 * Wraps string_view search and substr in 1-based positions, where 0 means not found.
 */
#include "grab/page_text.h"

namespace pelmora::page_text {

Pos find(std::string_view text, std::string_view pattern, Pos from) {
  if (from < 1 || text.empty()) {
    return 0;
  }
  const auto start = static_cast<std::size_t>(from - 1);
  // A start one past the end is allowed and matches only an empty pattern.
  if (start > text.size()) {
    return 0;
  }
  const std::size_t found = text.find(pattern, start);
  return found == std::string_view::npos ? 0 : static_cast<Pos>(found) + 1;
}

std::string cut(std::string_view text, Pos from, Pos count) {
  if (count <= 0) {
    return {};
  }
  // For example, cut("abcdef", 0, 3) starts at position 1 and gives "abc".
  const auto start = static_cast<std::size_t>(from < 1 ? 0 : from - 1);
  if (start >= text.size()) {
    return {};
  }
  return std::string(text.substr(start, static_cast<std::size_t>(count)));
}

}  // namespace pelmora::page_text
