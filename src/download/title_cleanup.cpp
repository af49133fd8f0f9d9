#include "download/title_cleanup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "util/trim_controls.h"

namespace pelmora {
namespace {

// Line feed, carriage return, double quote, asterisk, hyphen-minus, slash, colon,
// question mark, backslash and vertical bar; angle brackets stay.
constexpr std::array<char, 10> kCleanupSet{'\n', '\r', '"', '*', '-', '/', ':', '?', '\\', '|'};

constexpr std::string_view kServiceWord = "youtube";

bool word_at(const std::string& text, std::size_t pos) {
  if (pos + kServiceWord.size() > text.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kServiceWord.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[pos + i])) != kServiceWord[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string clean_title(const std::string& title) {
  // Every set member is ASCII, so the bytes of multi-byte UTF-8 characters never match.
  std::string kept;
  for (char c : title) {
    if (std::find(kCleanupSet.begin(), kCleanupSet.end(), c) == kCleanupSet.end()) {
      kept += c;
    }
  }
  // One left-to-right pass without overlaps: text joined by a deletion is not
  // looked at again.
  std::string without_word;
  for (std::size_t pos = 0; pos < kept.size();) {
    if (word_at(kept, pos)) {
      pos += kServiceWord.size();
    } else {
      without_word += kept[pos++];
    }
  }
  return trim_controls(without_word);
}

}  // namespace pelmora
