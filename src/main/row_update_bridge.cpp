#include "main/row_update_bridge.h"

#include "main/item_list_model.h"

namespace pelmora {

RowUpdateBridge::RowUpdateBridge(ItemListModel& model, int interval_ms, QObject* parent)
    : QObject(parent), model_(model) {
  timer_.setSingleShot(true);
  timer_.setInterval(interval_ms);
  connect(&timer_, &QTimer::timeout, this, &RowUpdateBridge::flush);
}

void RowUpdateBridge::row_changed(ItemKey key, const RowTexts& texts) {
  std::lock_guard lock(mutex_);
  if (pending_.insert_or_assign(key, texts).second) {
    order_.push_back(key);
  }
  if (!timer_requested_) {
    timer_requested_ = true;
    // The timer belongs to the window's thread, so it is started there.
    QMetaObject::invokeMethod(
        this, [this] { timer_.start(); }, Qt::QueuedConnection);
  }
}

void RowUpdateBridge::status_changed(ItemKey, std::int32_t) {
  std::lock_guard lock(mutex_);
  status_pending_ = true;
  if (!flush_requested_) {
    flush_requested_ = true;
    QMetaObject::invokeMethod(this, &RowUpdateBridge::flush, Qt::QueuedConnection);
  }
}

void RowUpdateBridge::flush() {
  std::vector<ItemKey> order;
  std::unordered_map<ItemKey, RowTexts> pending;
  bool status_pending = false;
  {
    std::lock_guard lock(mutex_);
    order.swap(order_);
    pending.swap(pending_);
    status_pending = status_pending_;
    status_pending_ = false;
    timer_requested_ = false;
    flush_requested_ = false;
  }
  timer_.stop();
  // Texts of items that lost their row meanwhile are dropped by the model.
  for (const ItemKey key : order) {
    model_.set_row_texts(key, pending.at(key));
  }
  if (status_pending) {
    emit statuses_changed();
  }
}

}  // namespace pelmora
