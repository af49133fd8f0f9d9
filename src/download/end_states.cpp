#include "download/end_states.h"

#include "download/failure_reasons.h"

namespace pelmora {

// Each writes the status before the Progress text, and the observers hear of the
// status (which refreshes the commands) after the texts.

void mark_finished(TItem& item, RowTexts& row) {
  item.status = kStatusFinished;
  row.progress = "100%";
  row.reason.clear();
}

void mark_stopped(TItem& item, RowTexts& row) {
  item.status = kStatusReady;
  row.progress = "0%";
  row.reason = kStoppedReason;
}

void mark_failed(TItem& item, RowTexts& row, const std::string& reason) {
  item.status = kStatusReady;
  row.progress = kFailedProgress;
  row.reason = reason;
}

void mark_downloading(TItem& item, RowTexts& row) {
  item.status = kStatusDownloading;
  row.reason.clear();
  if (row.progress == kFailedProgress) {
    row.progress = "0%";
  }
}

}  // namespace pelmora
