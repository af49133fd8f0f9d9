#include "download/end_states.h"

namespace pelmora {

// Each writes the status before the Progress text, and the observers hear of the
// status (which refreshes the commands) after the texts.

void mark_finished(TItem& item, RowTexts& row) {
  item.status = kStatusFinished;
  row.progress = "100%";
}

void mark_stopped(TItem& item, RowTexts& row) {
  item.status = kStatusReady;
  row.progress = "0%";
}

void mark_failed(TItem& item, RowTexts& row) {
  item.status = kStatusReady;
  row.progress = kFailedProgress;
}

void mark_downloading(TItem& item, RowTexts& row) {
  item.status = kStatusDownloading;
  if (row.progress == kFailedProgress) {
    row.progress = "0%";
  }
}

}  // namespace pelmora
