#include "download/converter_reports.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "download/explode.h"
#include "util/format_helpers.h"

namespace pelmora {

namespace {

constexpr std::string_view kDurationMarker = "Duration:";
constexpr std::string_view kTimeMarker = "time=";
// The duration's value starts one character after the marker.
constexpr std::size_t kDurationSkip = kDurationMarker.size() + 1;
constexpr std::size_t kTimeLength = 8;

// Seconds rounded to the nearest whole number, halves to the even one; empty when they
// do not fit the counter.
std::optional<std::uint32_t> whole_seconds(double seconds) {
  const double rounded = std::nearbyint(seconds);
  if (!(rounded >= 0 && rounded <= std::numeric_limits<std::uint32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(rounded);
}

// A decimal number with "." as its separator, blanks around it allowed.
std::optional<double> parse_number(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The duration of "Duration: hh:mm:ss.cc," (0 when it cannot be read).
std::uint32_t read_duration(std::string_view text, std::size_t marker,
                            DecimalSeparator& separator) {
  // Numbers from here on are read and written with ".", whatever the user's settings.
  separator.use_point();
  const std::size_t start = marker + kDurationSkip;
  const std::size_t comma = start <= text.size() ? text.find(',', start) : std::string::npos;
  if (comma == std::string_view::npos) {
    return 0;
  }
  const TDynStringArray parts = explode(":", std::string(text.substr(start, comma - start)), 0);
  if (parts.size() < 3) {
    return 0;
  }
  double seconds = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> part = parse_number(parts[i]);
    if (!part) {
      return 0;
    }
    seconds = seconds * 60 + *part;
  }
  return whole_seconds(seconds).value_or(0);
}

// The position of "time=hh:mm:ss" (0 when it cannot be read).
std::uint32_t read_position(std::string_view text, std::size_t marker, char separator) {
  try {
    const double seconds =
        TimeToSec(text.substr(marker + kTimeMarker.size(), kTimeLength), separator);
    return whole_seconds(seconds).value_or(0);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

void read_converter_reports(std::string_view text, ConverterProgress& progress,
                            DecimalSeparator& separator) {
  if (const std::size_t marker = text.find(kDurationMarker); marker != std::string_view::npos) {
    progress.duration = read_duration(text, marker, separator);
  }
  if (const std::size_t marker = text.find(kTimeMarker); marker != std::string_view::npos) {
    progress.position = read_position(text, marker, separator.get());
  }
}

std::optional<std::uint32_t> converter_percent(const ConverterProgress& progress) {
  if (progress.duration == 0 || progress.position == 0) {
    return std::nullopt;
  }
  // Unsigned 32-bit arithmetic throughout, as the counters are kept.
  const std::uint32_t scaled = progress.position * 100u;
  return scaled / progress.duration;
}

}  // namespace pelmora
