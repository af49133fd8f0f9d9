// How a download's end shows in its item and row. Every end goes through here, so
// the rule for each is kept in one place.
#pragma once

#include <string>
#include <string_view>

#include "list/item.h"

namespace pelmora {

// Progress text of a transfer that failed (an HTTP error, a network failure, a file
// that could not be created or written, a conversion that failed).
constexpr std::string_view kFailedProgress = "Failed";

// Finished: status 4, Progress "100%", no reason.
void mark_finished(TItem& item, RowTexts& row);
// Stopped: status 1, Progress "0%", the reason "stopped".
void mark_stopped(TItem& item, RowTexts& row);
// Failed: status 1 (so Start is offered again), Progress "Failed", and why.
void mark_failed(TItem& item, RowTexts& row, const std::string& reason);
// A new run begins: status 2, the reason goes, and a "Failed" Progress goes back to
// "0%".
void mark_downloading(TItem& item, RowTexts& row);

}  // namespace pelmora
