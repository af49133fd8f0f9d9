#include "download/progress_handlers.h"

#include <cmath>

namespace pelmora {
namespace {

// A known size needs a body announced above this many bytes before it shows a
// percentage; smaller bodies are error pages or redirect stubs.
constexpr std::int64_t kSmallestAnnouncedBody = 500;
// The activity step of an unknown size runs up to this and starts over.
constexpr std::int64_t kLastStep = 100;

bool set_figure(std::int64_t& figure, std::int64_t value) {
  if (figure == value) {
    return false;
  }
  figure = value;
  return true;
}

}  // namespace

void on_work_begin(ProgressCounts& counts, std::int64_t announced) {
  counts.total_size = announced;
}

bool on_work(ProgressCounts& counts, std::int64_t item_size, std::int64_t count,
             ItemProgress& progress) {
  if (item_size == -1) {
    // An unknown size shows an activity step that runs from 1% to 100% and starts
    // over, one step per event, and the amount received so far.
    counts.total = count;
    const std::int64_t step = progress.percent >= kLastStep ? 1 : progress.percent + 1;
    bool changed = set_figure(progress.percent, step);
    changed = set_figure(progress.received, count) || changed;
    return changed;
  }
  if (counts.total_size <= kSmallestAnnouncedBody) {
    return false;
  }
  // The default rounding mode sends halves to the even neighbour; the value is not
  // clamped, so a body longer than announced shows more than 100%.
  const double percent =
      static_cast<double>(count) / static_cast<double>(counts.total_size) * 100.0;
  return set_figure(progress.percent, static_cast<long long>(std::nearbyint(percent)));
}

}  // namespace pelmora
