#include "main/download_end_watcher.h"

#include "download/end_states.h"
#include "list/item.h"

namespace pelmora {

DownloadEndWatcher::DownloadEndWatcher(ItemsObserver& next, QObject* parent)
    : QObject(parent), next_(next) {}

void DownloadEndWatcher::row_changed(ItemKey key, const RowTexts& texts) {
  {
    std::lock_guard lock(mutex_);
    progress_[key] = texts.progress;
  }
  next_.row_changed(key, texts);
}

void DownloadEndWatcher::status_changed(ItemKey key, std::int32_t status) {
  next_.status_changed(key, status);
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    const auto found = progress_.find(key);
    failed = found != progress_.end() && found->second == kFailedProgress;
  }
  // A download ends finished, or back at ready with the failure in its Progress text;
  // a Stop also ends at ready, with its own text.
  if (status == kStatusFinished || (status == kStatusReady && failed)) {
    const End end = status == kStatusFinished ? End::kFinished : End::kFailed;
    QMetaObject::invokeMethod(
        this, [this, key, end] { emit ended(key, end); }, Qt::QueuedConnection);
  }
}

}  // namespace pelmora
