// Brings the session's events from any thread to the list model on the window's
// thread. It keeps only the newest state of each item and shows it a few times a
// second; an item that is added, removed or whose run ends is shown at once, after
// whatever was pending before it, and then announced so the window can refresh its
// commands and tell the desktop.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <mutex>
#include <vector>

#include "list/item_events.h"

namespace pelmora {

class ItemListModel;

class RowUpdateBridge : public QObject, public ItemEvents {
  Q_OBJECT

 public:
  // interval_ms: the longest time a change waits before it is shown. separator gives
  // the decimal separator the rows' sizes are written with.
  RowUpdateBridge(ItemListModel& model, std::function<char()> separator, int interval_ms = 150,
                  QObject* parent = nullptr);

  // Called from any thread.
  void item_added(const ItemView& view) override;
  void item_changed(const ItemView& view) override;
  void item_removed(ItemKey key) override;
  void item_ended(const ItemView& view) override;

  // Shows every pending change now; on the window's thread.
  void flush();

 signals:
  // Items were added or removed, or changed their state; the enabled commands and the
  // kept list may have changed.
  void states_changed();
  // A run of the item ended in this state, after the model shows it.
  void ended(pelmora::ItemKey key, pelmora::ItemState state);
  // The model shows changes it did not show before: states or figures.
  void changes_shown();

 private:
  enum class Kind { kAdded, kChanged, kRemoved, kEnded };
  struct Pending {
    Kind kind;
    ItemView view;
  };
  // Queues the event; `soon` shows it at the next turn of the event loop instead of
  // after the interval.
  void queue(Kind kind, const ItemView& view, bool soon);

  ItemListModel& model_;
  std::function<char()> separator_;
  QTimer timer_;

  std::mutex mutex_;
  std::vector<Pending> pending_;  // in the order of the events; one change per item
  bool timer_requested_ = false;
  bool flush_requested_ = false;
};

}  // namespace pelmora
