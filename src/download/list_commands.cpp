/*
 * Runs Start, Stop and the file cleanup of Remove on items of the shared list, and keeps a map
 * from run identifier to each started download's control. The setup and the map sit behind one
 * mutex. Each command reads the item, works on a copy of the setup or on a handle taken from the
 * map, and writes the item back through modify_at, so no lock is held while a thread starts or is
 * waited for.
 */
#include "download/list_commands.h"

#include <vector>

#include "download/download_thread.h"
#include "download/partial_records.h"
#include "download/temporary_file.h"
#include "sys/file_ops.h"

namespace pelmora {
std::uint32_t ListCommands::start(std::size_t index) {
  std::optional<TItem> item = items_->item_at(index);
  if (!item || item->status != kStatusReady) {
    return 0;
  }
  DownloadSetup setup;
  {
    std::lock_guard lock(mutex_);
    setup = setup_;
  }
  std::shared_ptr<DownloadControl> control = TDownloadThread::create(items_, messages_, setup);
  const std::uint32_t run_id = control->worker().id();
  // The item is marked downloading before the thread starts, so the thread's own changes to the
  // item come after this one.
  items_->modify_at(index, [run_id](TItem& target) {
    target.status = kStatusDownloading;
    target.thread_id = run_id;
  });
  {
    std::lock_guard lock(mutex_);
    // Downloads that ended are forgotten here; their items keep their identifiers,
    // which no later thread receives.
    std::erase_if(downloads_, [](const auto& entry) { return entry.second->worker().finished(); });
    downloads_.emplace(run_id, control);
  }
  control->worker().start();
  return run_id;
}

void ListCommands::set_network(NetworkSettings network) {
  std::lock_guard lock(mutex_);
  setup_.network = std::move(network);
}

NetworkSettings ListCommands::network() const {
  std::lock_guard lock(mutex_);
  return setup_.network;
}

std::string ListCommands::partials_folder() const {
  std::lock_guard lock(mutex_);
  return setup_.partials_folder;
}

void ListCommands::discard_partial(std::size_t index) {
  const std::optional<TItem> item = items_->item_at(index);
  if (!item || item->status == kStatusDownloading || !item->partial_kept ||
      !is_temporary_name(item->filenamet)) {
    return;
  }
  remove_own_file(join_path(item->saveto, item->filenamet));
  PartialRecords(partials_folder()).drop(item->link, item->saveto);
}

void ListCommands::stop(std::size_t index) {
  std::optional<TItem> item = items_->item_at(index);
  if (!item || item->status != kStatusDownloading) {
    return;
  }
  if (std::shared_ptr<DownloadControl> control = download(item->thread_id)) {
    control->stop();
  }
  // The download may have ended between the look above and this change; an item it
  // already marked finished or failed keeps that state.
  items_->modify_at(index, [](TItem& target) {
    if (target.status == kStatusDownloading) {
      target.status = kStatusReady;
    }
  });
}

std::shared_ptr<DownloadControl> ListCommands::download(std::uint32_t run_id) const {
  std::lock_guard lock(mutex_);
  const auto found = downloads_.find(run_id);
  return found != downloads_.end() ? found->second : nullptr;
}

bool ListCommands::wait_all(std::chrono::steady_clock::time_point deadline) const {
  std::vector<std::shared_ptr<DownloadControl>> running;
  {
    std::lock_guard lock(mutex_);
    // Handles are copied out so the waits below run without the lock, and a Start during the wait
    // neither blocks nor changes this set.
    for (const auto& [run_id, control] : downloads_) {
      running.push_back(control);
    }
  }
  for (const auto& control : running) {
    // Returns at the first download still running at the deadline; later ones are not checked.
    if (!control->worker().wait_finished(deadline)) {
      return false;
    }
  }
  return true;
}

}  // namespace pelmora
