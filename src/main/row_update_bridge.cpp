/*
 * Queues item events under mutex_ from any thread and applies them to the model in flush() on the
 * window's thread. Adds, removes and ends ask for a flush at the next event-loop turn. A plain
 * change only starts the single-shot timer, which does not restart while pending, so a change
 * waits at most one interval. Each flush swaps out the whole queue, applies it in order, then
 * emits states_changed, changes_shown and each ended.
 */
#include "main/row_update_bridge.h"

#include <algorithm>

#include "main/item_list_model.h"

namespace pelmora {

RowUpdateBridge::RowUpdateBridge(ItemListModel& model, std::function<char()> separator,
                                 int interval_ms, QObject* parent)
    : QObject(parent), model_(model), separator_(std::move(separator)) {
  timer_.setSingleShot(true);
  timer_.setInterval(interval_ms);
  connect(&timer_, &QTimer::timeout, this, &RowUpdateBridge::flush);
}

void RowUpdateBridge::item_added(const ItemView& view) {
  queue(Kind::kAdded, view, true);
}

void RowUpdateBridge::item_changed(const ItemView& view) {
  queue(Kind::kChanged, view, false);
}

// A removal needs only the key; the rest of the view stays default.
void RowUpdateBridge::item_removed(ItemKey key) {
  ItemView view;
  view.key = key;
  queue(Kind::kRemoved, view, true);
}

void RowUpdateBridge::item_ended(const ItemView& view) {
  queue(Kind::kEnded, view, true);
}

void RowUpdateBridge::queue(Kind kind, const ItemView& view, bool soon) {
  std::lock_guard lock(mutex_);
  // A change replaces the item's pending change, unless something else of the item
  // came after that one; the order of an item's events is kept.
  const auto last_of_item =
      std::find_if(pending_.rbegin(), pending_.rend(),
                   [&view](const Pending& pending) { return pending.view.key == view.key; });
  if (kind == Kind::kChanged && last_of_item != pending_.rend() &&
      last_of_item->kind == Kind::kChanged) {
    last_of_item->view = view;
  } else {
    pending_.push_back({kind, view});
  }
  // The timer belongs to the window's thread, so it is started there.
  if (soon && !flush_requested_) {
    flush_requested_ = true;
    QMetaObject::invokeMethod(this, &RowUpdateBridge::flush, Qt::QueuedConnection);
  } else if (!soon && !timer_requested_) {
    timer_requested_ = true;
    QMetaObject::invokeMethod(
        this, [this] { timer_.start(); }, Qt::QueuedConnection);
  }
}

void RowUpdateBridge::flush() {
  std::vector<Pending> pending;
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock and working on the copy keeps event threads from waiting while the
    // model updates.
    pending.swap(pending_);
    timer_requested_ = false;
    flush_requested_ = false;
  }
  // A flush requested soon also shows the timer's changes, so the pending timeout is cancelled; a
  // timeout that finds the queue empty emits nothing.
  timer_.stop();
  const char separator = separator_();
  bool any_state_changed = false;
  std::vector<ItemView> ends;
  for (const Pending& change : pending) {
    switch (change.kind) {
      case Kind::kAdded:
        model_.append_item(change.view, separator);
        any_state_changed = true;
        break;
      case Kind::kChanged: {
        // The row's state is read before the update so the old and new states can be compared;
        // shown is empty when the item has no row.
        const std::optional<ItemView> shown = model_.item_at(model_.row_of(change.view.key));
        // Changes of an item that lost its row meanwhile are dropped by the model.
        model_.update_item(change.view, separator);
        any_state_changed =
            any_state_changed || (shown && shown->item.state != change.view.item.state);
        break;
      }
      case Kind::kRemoved:
        model_.remove_item(change.view.key);
        any_state_changed = true;
        break;
      case Kind::kEnded:
        ends.push_back(change.view);
        break;
    }
  }
  // Signals come only after every change is in the model, and ends are emitted last, in the order
  // they arrived.
  if (any_state_changed) {
    emit states_changed();
  }
  if (!pending.empty()) {
    emit changes_shown();
  }
  for (const ItemView& view : ends) {
    emit ended(view.key, view.item.state);
  }
}

}  // namespace pelmora
