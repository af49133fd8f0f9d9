// Hears the item list's changes on their way to the window and picks out the ends of
// downloads: an item that became finished, and one whose download failed. It passes
// every change on unchanged, and announces each end on the window's thread.
#pragma once

#include <QObject>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "list/items_observer.h"

namespace pelmora {

class DownloadEndWatcher : public QObject, public ItemsObserver {
  Q_OBJECT

 public:
  enum class End { kFinished, kFailed };

  // Every change goes on to `next` first.
  explicit DownloadEndWatcher(ItemsObserver& next, QObject* parent = nullptr);

  // Called from any thread.
  void row_changed(ItemKey key, const RowTexts& texts) override;
  void status_changed(ItemKey key, std::int32_t status) override;

 signals:
  // On the window's thread, after the change that ended the download was passed on.
  void ended(pelmora::ItemKey key, pelmora::DownloadEndWatcher::End end);

 private:
  ItemsObserver& next_;
  std::mutex mutex_;
  // The latest Progress text of each item with a row: a failed download says so there
  // when its status changes.
  std::unordered_map<ItemKey, std::string> progress_;
};

}  // namespace pelmora
