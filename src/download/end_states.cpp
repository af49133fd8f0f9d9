#include "download/end_states.h"

#include "download/failure_reasons.h"

namespace pelmora {
namespace {

// Speed and time left belong to a stream that arrives.
void end_transfer(ItemProgress& progress) {
  progress.speed.reset();
  progress.seconds_left.reset();
}

}  // namespace

void mark_downloading(TItem& item, ItemProgress& progress) {
  if (item.state == ItemState::kFailed) {
    progress.percent = 0;
  }
  item.state = ItemState::kDownloading;
  progress.reason.clear();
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
  progress.percent = 0;
  progress.reason = kStoppedReason;
  progress.cause = FailureCause::kNone;
  end_transfer(progress);
}

void mark_failed(TItem& item, ItemProgress& progress, const std::string& reason,
                 FailureCause cause) {
  item.state = ItemState::kFailed;
  progress.reason = reason;
  progress.cause = cause;
  end_transfer(progress);
}

}  // namespace pelmora
