// Follows the running downloads of the window's list: once a second it reads each
// one's byte count and keeps its speed and time left, for the row's tooltip and the
// info dialog. It runs only while something downloads.
#pragma once

#include <QObject>
#include <QTimer>
#include <optional>
#include <unordered_map>

#include "download/transfer_rate.h"
#include "list/items_observer.h"

namespace pelmora {

class ItemList;
class ListCommands;

struct TransferFigures {
  std::optional<double> bytes_per_second;  // empty until measured
  std::optional<double> seconds_left;      // empty while the length or speed is unknown
};

class TransferMonitor : public QObject {
  Q_OBJECT

 public:
  TransferMonitor(const ItemList& items, const ListCommands& commands, QObject* parent = nullptr);

  // Looks at the list again after a download started or statuses changed: starts
  // following when a download runs.
  void refresh();
  // The figures of the item while its stream arrives; empty otherwise.
  std::optional<TransferFigures> figures(ItemKey key) const;

 signals:
  // New figures were measured.
  void sampled();

 private:
  void sample();

  const ItemList& items_;
  const ListCommands& commands_;
  QTimer timer_;
  std::unordered_map<ItemKey, TransferRate> rates_;
  std::unordered_map<ItemKey, TransferFigures> figures_;
};

}  // namespace pelmora
