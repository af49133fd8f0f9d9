// How a download's end shows in its item and figures. Every change of a run's state
// goes through here, so the rule for each is kept in one place.
#pragma once

#include <string>

#include "list/item.h"

namespace pelmora {

// A new run begins: downloading, the reason goes, and the figure of a failed run
// starts again from 0.
void mark_downloading(TItem& item, ItemProgress& progress);
// A run waits for its turn (the parallel limit, or room among the open files): it
// holds nothing yet, without a reason, and the figure of a failed run starts again
// from 0.
void mark_queued(TItem& item, ItemProgress& progress);
// The stream is in; the converter runs (or the file is kept) from 0%.
void mark_converting(TItem& item, ItemProgress& progress);
// Finished: 100%, no reason.
void mark_finished(TItem& item, ItemProgress& progress);
// Stopped: the share of the file already on disk, the reason "stopped".
void mark_stopped(TItem& item, ItemProgress& progress);
// Failed, and why (an HTTP error, a network failure, a file that could not be created
// or written, a conversion that failed), in words and as a cause. Start is offered
// again.
void mark_failed(TItem& item, ItemProgress& progress, const ReasonText& reason, FailureCause cause);

}  // namespace pelmora
