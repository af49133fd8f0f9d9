// Brings the item list's row and status changes from any thread to the list model
// on the window's thread. It keeps only the newest texts of each item and shows them
// a few times a second; a status change is shown at once, after the pending texts of
// its item, and then announced so the window can refresh its commands.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "list/items_observer.h"

namespace pelmora {

class ItemListModel;

class RowUpdateBridge : public QObject, public ItemsObserver {
  Q_OBJECT

 public:
  // interval_ms: the longest time new texts wait before they are shown.
  explicit RowUpdateBridge(ItemListModel& model, int interval_ms = 150, QObject* parent = nullptr);

  // Called from any thread.
  void row_changed(ItemKey key, const RowTexts& texts) override;
  void status_changed(ItemKey key, std::int32_t status) override;

  // Shows every pending change now; on the window's thread.
  void flush();

 signals:
  // One or more items changed their status; the enabled commands may have changed.
  void statuses_changed();

 private:
  ItemListModel& model_;
  QTimer timer_;

  std::mutex mutex_;
  std::vector<ItemKey> order_;  // items with pending texts, in the order they changed
  std::unordered_map<ItemKey, RowTexts> pending_;
  bool status_pending_ = false;
  bool timer_requested_ = false;
  bool flush_requested_ = false;
};

}  // namespace pelmora
