/*
 * Each sample builds new maps from the list's snapshot and carries over the TransferRate of an
 * item that still receives. An item that ended, or whose stream is complete, drops out with its
 * figures. The timer runs while any rate is kept and stops once none is. refresh() samples at once
 * only when the timer is idle, since a running timer samples anyway.
 */
#include "main/transfer_monitor.h"

#include "download/list_commands.h"
#include "list/item_list.h"

namespace pelmora {
namespace {

constexpr int kSampleIntervalMs = 1000;

}  // namespace

TransferMonitor::TransferMonitor(const ItemList& items, const ListCommands& commands,
                                 QObject* parent)
    : QObject(parent), items_(items), commands_(commands) {
  timer_.setInterval(kSampleIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TransferMonitor::sample);
}

void TransferMonitor::refresh() {
  if (!timer_.isActive()) {
    sample();
  }
}

std::optional<TransferFigures> TransferMonitor::figures(ItemKey key) const {
  const auto found = figures_.find(key);
  return found != figures_.end() ? std::optional<TransferFigures>(found->second) : std::nullopt;
}

void TransferMonitor::sample() {
  const auto now = TransferRate::Clock::now();
  std::unordered_map<ItemKey, TransferRate> rates;
  std::unordered_map<ItemKey, TransferFigures> figures;
  for (const ItemList::Entry& entry : items_.snapshot()) {
    if (entry.item.status != kStatusDownloading) {
      continue;
    }
    const std::shared_ptr<DownloadControl> control = commands_.download(entry.item.thread_id);
    // An item with no control or with a finished worker is not followed.
    if (!control || control->worker().finished()) {
      continue;
    }
    const std::int64_t received = control->received();
    // The length the download announced is preferred over the size the list has.
    const std::int64_t total = control->announced() > 0 ? control->announced() : entry.item.size;
    // Once the whole stream is in, a conversion may follow; that is no transfer.
    if (total > 0 && received >= total) {
      continue;
    }
    TransferRate& rate = rates[entry.key];
    if (auto known = rates_.find(entry.key); known != rates_.end()) {
      rate = known->second;
    }
    rate.add(now, received);
    figures[entry.key] = {rate.bytes_per_second(), rate.seconds_left(total)};
  }
  rates_.swap(rates);
  figures_.swap(figures);
  if (rates_.empty()) {
    timer_.stop();
  } else if (!timer_.isActive()) {
    timer_.start();
  }
  emit sampled();
}

}  // namespace pelmora
