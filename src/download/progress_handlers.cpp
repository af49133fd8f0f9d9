#include "download/progress_handlers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "util/format_helpers.h"

namespace pelmora {
namespace {

// A known size needs a body announced above this many bytes before it shows a
// percentage; smaller bodies are error pages or redirect stubs.
constexpr std::int64_t kSmallestAnnouncedBody = 500;

std::string percent_text(long long value) {
  return std::to_string(value) + "%";
}

// Reads the Progress text with every "%" removed as a whole decimal integer.
bool read_counter(const std::string& progress, long long& value) {
  std::string digits;
  for (char c : progress) {
    if (c != '%') {
      digits += c;
    }
  }
  const char* first = digits.data();
  const char* last = first + digits.size();
  if (first != last && *first == '+') {
    ++first;
  }
  auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && first != last;
}

bool set_text(std::string& text, std::string value) {
  if (text == value) {
    return false;
  }
  text = std::move(value);
  return true;
}

}  // namespace

void on_work_begin(ProgressCounts& counts, std::int64_t announced) {
  counts.total_size = announced;
}

bool on_work(ProgressCounts& counts, std::int64_t item_size, std::int64_t count, RowTexts& row) {
  if (item_size == -1) {
    // An unknown size shows an activity counter that runs from 1% to 100% and starts
    // over, one step per event, and the amount received so far.
    counts.total = count;
    std::string progress = row.progress == "100%" ? "0%" : row.progress;
    long long value = 0;
    if (!read_counter(progress, value)) {
      return false;
    }
    bool changed = set_text(row.progress, percent_text(value + 1));
    changed = set_text(row.size, FmtFileSize(counts.total)) || changed;
    return changed;
  }
  if (counts.total_size <= kSmallestAnnouncedBody) {
    return false;
  }
  // The default rounding mode sends halves to the even neighbour; the value is not
  // clamped, so a body longer than announced shows more than 100%.
  const double percent =
      static_cast<double>(count) / static_cast<double>(counts.total_size) * 100.0;
  return set_text(row.progress, percent_text(static_cast<long long>(std::nearbyint(percent))));
}

}  // namespace pelmora
