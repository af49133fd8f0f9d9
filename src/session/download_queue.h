// The order in which started downloads run. At most the parallel limit of them run at
// once, and never more than the ceiling (the room among the process's open files, see
// session/open_file_room.h); the others wait in Start order, their items in state kQueued, and
// every worker that ends lets the next one start. A conversion runs in its download's worker, so it
// counts as part of the download. Workers tell the queue when they end, also after the session has
// gone, so the queue is shared with them; it knows the item list and never the session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "sys/worker_thread.h"

namespace pelmora {

class ItemList;

class DownloadQueue : public std::enable_shared_from_this<DownloadQueue> {
 public:
  DownloadQueue(std::shared_ptr<ItemList> items, std::size_t ceiling)
      : items_(std::move(items)), ceiling_(ceiling) {}
  DownloadQueue(const DownloadQueue&) = delete;
  DownloadQueue& operator=(const DownloadQueue&) = delete;

  // The most downloads that run at once; 0 (or less) is no limit. A higher limit
  // starts waiting downloads at once; a lower one lets running downloads finish.
  void set_limit(int limit);
  int limit() const;

  // A started run enters, inside the change that gives its item the run's identifier
  // (under the list's lock). True when it takes a place among the running ones now:
  // the caller marks the item downloading and then calls run(). False when it waits:
  // the caller marks the item queued, and the queue starts the worker in its turn.
  bool enter(const WorkerThread& worker);
  // Starts the worker of a run that took a place; its end frees the place.
  void run(const WorkerThread& worker);
  // The run leaves the line when it waits there (its item was stopped): its worker
  // never downloads, it runs only to end at once.
  void withdraw(std::uint32_t run_id);
  // Starts nothing from now on. Returns the runs that wait; their workers never run.
  std::vector<std::uint32_t> close();

 private:
  struct Waiting {
    std::uint32_t run_id = 0;
    WorkerThread worker;
  };

  // True while fewer run than the limit and the ceiling; the caller holds the lock.
  bool has_place() const;
  // A worker ended: its place, if it had one, goes to the next in line.
  void release(std::uint32_t run_id);
  // Starts waiting runs while there are places.
  void promote();

  const std::shared_ptr<ItemList> items_;
  const std::size_t ceiling_;
  mutable std::mutex mutex_;
  int limit_ = 0;
  bool closed_ = false;
  // The runs that hold a place: started, or about to start.
  std::set<std::uint32_t> running_;
  std::deque<Waiting> waiting_;
};

}  // namespace pelmora
