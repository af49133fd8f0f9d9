#include "download/end_states.h"

#include <algorithm>

#include "download/failure_reasons.h"

namespace pelmora {
namespace {

// Speed, time left and a pending retry belong to a stream that arrives.
void end_transfer(ItemProgress& progress) {
  progress.speed.reset();
  progress.seconds_left.reset();
  progress.retry.reset();
}

// The share of the whole file that lies on disk, rounded down so that a file is shown
// at 100% only when it is whole; 0 while its length or the bytes are unknown.
std::int64_t share_on_disk(const TItem& item, const ItemProgress& progress) {
  const std::int64_t length = whole_length(progress.total, item.size);
  if (progress.received <= 0 || length <= 0) {
    return 0;
  }
  return std::min<std::int64_t>(progress.received, length) * 100 / length;
}

}  // namespace

void mark_downloading(TItem& item, ItemProgress& progress) {
  if (item.state == ItemState::kFailed) {
    progress.percent = 0;
  }
  item.state = ItemState::kDownloading;
  progress.reason.clear();
  progress.retry.reset();
  progress.cause = FailureCause::kNone;
}

void mark_queued(TItem& item, ItemProgress& progress) {
  if (item.state == ItemState::kFailed) {
    progress.percent = 0;
  }
  item.state = ItemState::kQueued;
  progress.reason.clear();
  end_transfer(progress);
}

void mark_converting(TItem& item, ItemProgress& progress) {
  item.state = ItemState::kConverting;
  progress.percent = 0;
  end_transfer(progress);
}

void mark_finished(TItem& item, ItemProgress& progress) {
  item.state = ItemState::kFinished;
  progress.percent = 100;
  progress.reason.clear();
  progress.cause = FailureCause::kNone;
  end_transfer(progress);
}

void mark_stopped(TItem& item, ItemProgress& progress) {
  item.state = ItemState::kStopped;
  progress.percent = share_on_disk(item, progress);
  progress.reason = kStoppedReason;
  progress.cause = FailureCause::kNone;
  end_transfer(progress);
}

void mark_failed(TItem& item, ItemProgress& progress, const ReasonText& reason,
                 FailureCause cause) {
  item.state = ItemState::kFailed;
  progress.reason = reason;
  progress.cause = cause;
  end_transfer(progress);
}

}  // namespace pelmora
