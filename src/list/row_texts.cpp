/*
 * Builds the caption, size, progress and reason texts of a download row from an item's record and
 * its progress figures.
 */
#include "list/row_texts.h"

#include "util/format_helpers.h"

namespace pelmora {

std::string size_text(std::int64_t size, char separator) {
  return size == -1 ? "chunked" : FmtFileSize(size, separator);
}

// Example: size -1 with received 5000 shows FmtFileSize(5000), and with received below 0 it shows
// "chunked". Percent 42 in any state but failed or queued gives "42%".
RowTexts row_texts(const ItemView& view, char separator) {
  const TItem& item = view.item;
  const ItemProgress& progress = view.progress;
  RowTexts texts;
  texts.caption = item.title;
  // An unknown size shows the amount received once the download has counted it.
  texts.size = item.size == -1 && progress.received >= 0 ? FmtFileSize(progress.received, separator)
                                                         : size_text(item.size, separator);
  if (item.state == ItemState::kFailed) {
    texts.progress = kFailedProgress;
  } else if (item.state == ItemState::kQueued) {
    texts.progress = kQueuedProgress;
  } else {
    texts.progress = std::to_string(progress.percent) + "%";
  }
  texts.reason = progress.reason;
  return texts;
}

}  // namespace pelmora
