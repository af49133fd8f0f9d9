/*
 * Adds up the known lengths of the downloading and converting items and the bytes each has done
 * into one share; the model overload first collects the rows that have an item.
 */
#include "main/download_activity.h"

#include <algorithm>

#include "main/item_list_model.h"

namespace pelmora {

DownloadActivity download_activity(const std::vector<ItemView>& items) {
  DownloadActivity activity;
  std::int64_t done = 0;
  std::int64_t whole = 0;
  for (const ItemView& view : items) {
    const ItemState state = view.item.state;
    if (state != ItemState::kDownloading && state != ItemState::kConverting) {
      continue;
    }
    ++activity.running;
    const std::int64_t length = view.length();
    // An unknown or zero length still counts as running but is left out of the share.
    if (length <= 0) {
      continue;
    }
    whole += length;
    // Received bytes are clamped to 0..length: 300 of 1000 received plus a 500-byte converting
    // item gives 800/1500, about 0.53.
    done += state == ItemState::kConverting
                ? length
                : std::clamp<std::int64_t>(view.progress.received, 0, length);
  }
  if (whole > 0) {
    activity.progress = static_cast<double>(done) / static_cast<double>(whole);
  }
  return activity;
}

DownloadActivity download_activity(const ItemListModel& model) {
  std::vector<ItemView> items;
  for (int row = 0; row < model.rowCount(); ++row) {
    if (std::optional<ItemView> view = model.item_at(row)) {
      items.push_back(std::move(*view));
    }
  }
  return download_activity(items);
}

}  // namespace pelmora
