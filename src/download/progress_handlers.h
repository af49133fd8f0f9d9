// The download thread's progress rules: how the work-begin and work events of a
// stream transfer turn into the figures of the item's row. Pure functions over plain
// state, so the thread can compute every event and decide on its own how often the
// figures are actually written.
#pragma once

#include <cstdint>

#include "list/item.h"

namespace pelmora {

// Byte counts the download thread keeps for its transfer; both 0 when it starts.
struct ProgressCounts {
  std::int64_t total_size = 0;  // count announced by the last work-begin event
  std::int64_t total = 0;       // bytes received, kept only for an unknown size
};

// A body begins: remember the count it announces. Every begin overwrites the one
// before, so after redirects the percentage follows the body being read.
void on_work_begin(ProgressCounts& counts, std::int64_t announced);

// A block arrived; count is the number of bytes read since the body began. Updates
// the percent figure (and, for an unknown item_size of -1, the bytes received) and
// returns whether a figure of the row changed.
bool on_work(ProgressCounts& counts, std::int64_t item_size, std::int64_t count,
             ItemProgress& progress);

}  // namespace pelmora
