#include "session/download_queue.h"

#include <algorithm>
#include <optional>

#include "download/end_states.h"
#include "list/item_list.h"

namespace pelmora {

void DownloadQueue::set_limit(int limit) {
  {
    std::lock_guard lock(mutex_);
    limit_ = std::max(limit, 0);
  }
  promote();
}

int DownloadQueue::limit() const {
  std::lock_guard lock(mutex_);
  return limit_;
}

bool DownloadQueue::has_place() const {
  const std::size_t most =
      limit_ == 0 ? ceiling_ : std::min(ceiling_, static_cast<std::size_t>(limit_));
  return running_.size() < most;
}

bool DownloadQueue::enter(const WorkerThread& worker) {
  std::lock_guard lock(mutex_);
  // Nobody passes those that wait.
  if (!closed_ && waiting_.empty() && has_place()) {
    running_.insert(worker.id());
    return true;
  }
  waiting_.push_back({worker.id(), worker});
  return false;
}

void DownloadQueue::run(const WorkerThread& worker) {
  worker.on_finished([queue = weak_from_this(), run_id = worker.id()] {
    if (const std::shared_ptr<DownloadQueue> alive = queue.lock()) {
      alive->release(run_id);
    }
  });
  worker.start();
}

void DownloadQueue::withdraw(std::uint32_t run_id) {
  std::optional<WorkerThread> worker;
  {
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(waiting_.begin(), waiting_.end(),
                     [run_id](const Waiting& entry) { return entry.run_id == run_id; });
    if (found == waiting_.end()) {
      return;
    }
    worker = found->worker;
    waiting_.erase(found);
  }
  // Its thread sees the stop before it touches anything and ends, so whoever waits for
  // the run hears of its end.
  worker->terminate();
  run(*worker);
}

std::vector<std::uint32_t> DownloadQueue::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  std::vector<std::uint32_t> waiting;
  for (const Waiting& entry : waiting_) {
    waiting.push_back(entry.run_id);
  }
  return waiting;
}

void DownloadQueue::release(std::uint32_t run_id) {
  {
    std::lock_guard lock(mutex_);
    running_.erase(run_id);
  }
  promote();
}

void DownloadQueue::promote() {
  for (;;) {
    Waiting next;
    {
      std::lock_guard lock(mutex_);
      if (closed_ || waiting_.empty() || !has_place()) {
        return;
      }
      next = std::move(waiting_.front());
      waiting_.pop_front();
      running_.insert(next.run_id);
    }
    // The item is changed outside the queue's lock, which a Start takes inside the
    // list's lock. An item that was stopped or started again meanwhile is not touched.
    bool started = false;
    items_->modify_by_thread(next.run_id, [&started](TItem& item, ItemProgress& progress) {
      if (item.state == ItemState::kQueued) {
        mark_downloading(item, progress);
        started = true;
      }
    });
    if (!started) {
      {
        std::lock_guard lock(mutex_);
        running_.erase(next.run_id);
      }
      next.worker.terminate();
    }
    run(next.worker);
  }
}

}  // namespace pelmora
