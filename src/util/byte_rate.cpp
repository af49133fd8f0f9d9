/*
 * Turns typed speed limits into bytes per second, and bytes per second back into short text.
 * parse_byte_rate strips an optional binary suffix, checks the characters, parses the number and
 * scales it. byte_rate_text divides by 1024 until it reaches the largest unit it fills, then
 * prints a truncated two-decimal figure.
 */
#include "util/byte_rate.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pelmora {
namespace {

// The factor of a suffix; 0 for a character that is none.
double suffix_factor(char suffix) {
  switch (suffix) {
    case 'k':
    case 'K':
      return 1024.0;
    case 'm':
    case 'M':
      return 1024.0 * 1024.0;
    case 'g':
    case 'G':
      return 1024.0 * 1024.0 * 1024.0;
    default:
      return 0.0;
  }
}

}  // namespace

std::optional<std::int64_t> parse_byte_rate(std::string_view text) {
  double factor = 1.0;
  if (!text.empty() && suffix_factor(text.back()) != 0.0) {
    factor = suffix_factor(text.back());
    text.remove_suffix(1);
  }
  // Digits with at most one dot, and a digit somewhere: no sign, exponent or space.
  if (text.find_first_not_of("0123456789.") != std::string_view::npos ||
      text.find_first_of("0123456789") == std::string_view::npos ||
      text.find('.') != text.rfind('.')) {
    return std::nullopt;
  }
  double number = 0.0;
  // The character check above must come first, because from_chars on its own would also accept a
  // minus sign, an exponent, or inf and nan.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  // Example: "1.5m" gives 1.5 × 1048576 = 1572864. "0" gives 0, but "0.0001" floors to 0 from a
  // number above 0 and is refused.
  const double bytes = std::floor(number * factor);
  if (bytes > static_cast<double>(kLargestByteRate) || (bytes == 0.0 && number > 0.0)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(bytes);
}

std::string byte_rate_text(std::int64_t bytes_per_second, char separator) {
  static constexpr std::array<const char*, 4> kUnits{"B/s", "KiB/s", "MiB/s", "GiB/s"};
  double value = static_cast<double>(bytes_per_second);
  std::size_t unit = 0;
  while (unit + 1 < kUnits.size() && value >= 1024.0) {
    value /= 1024.0;
    ++unit;
  }
  char number[32];
  // This truncates rather than rounds: 1535 B/s is 1.499 KiB/s and is shown as "1.49 KiB/s".
  std::snprintf(number, sizeof number, "%.2f", std::floor(value * 100.0) / 100.0);
  std::string text(number);
  // Trailing zeros go first and then a bare dot, so "512.00" becomes "512" and "1.50" becomes
  // "1.5".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
    text[dot] = separator;
  }
  return text + " " + kUnits[unit];
}

}  // namespace pelmora
