// What the desktop is told about the running downloads: how many downloads and
// conversions run, and how far they are together, drawn from the listed items.
#pragma once

#include <optional>
#include <vector>

#include "list/item.h"

namespace pelmora {

class ItemListModel;

struct DownloadActivity {
  // Items that download or convert.
  int running = 0;
  // The share of their bytes on disk, from 0 to 1: a converting item counts as
  // downloaded, and items of unknown length are left out. Empty when no running item
  // has a known length.
  std::optional<double> progress;

  bool operator==(const DownloadActivity&) const = default;
};

DownloadActivity download_activity(const std::vector<ItemView>& items);
// The activity of the rows the list shows.
DownloadActivity download_activity(const ItemListModel& model);

}  // namespace pelmora
