// What the front ends hold of one running download: its worker, the HTTP client it is
// reading with (so a stop ends the transfer at once, also while no data arrives), the
// wait before its next attempt (which a stop ends at once too), and the byte counts
// of the file being written, for progress displays.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "net/http_client.h"
#include "sys/worker_thread.h"

namespace pelmora {

class DownloadControl {
 public:
  explicit DownloadControl(WorkerThread worker) : worker_(std::move(worker)) {}
  DownloadControl(const DownloadControl&) = delete;
  DownloadControl& operator=(const DownloadControl&) = delete;

  const WorkerThread& worker() const { return worker_; }
  // Asks the download to end: the worker's terminate request, the abort of a
  // transfer in progress and the end of a wait. Does nothing to a download that has
  // ended.
  void stop();
  // Waits for the time unless a stop comes first; false when stopped.
  bool pause(std::chrono::milliseconds time);

  // The download thread registers its client for the time of its transfer. Returns
  // false, with the client aborted, when a stop came first.
  bool attach_client(HttpClient& client);
  void detach_client();

  void set_announced(std::int64_t bytes) { announced_.store(bytes, std::memory_order_relaxed); }
  void set_received(std::int64_t bytes) { received_.store(bytes, std::memory_order_relaxed); }
  // The whole file's length (-1 when unknown, 0 before it is known) and the bytes of
  // it on disk, resumed ones included.
  std::int64_t announced() const { return announced_.load(std::memory_order_relaxed); }
  std::int64_t received() const { return received_.load(std::memory_order_relaxed); }

 private:
  WorkerThread worker_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  HttpClient* client_ = nullptr;
  std::atomic<std::int64_t> announced_{0};
  std::atomic<std::int64_t> received_{0};
};

// How a download waits before its next attempt; false when a stop ended the wait.
// Front ends leave it to DownloadControl::pause; tests hand in one that does not sleep.
using RetryWait = std::function<bool(DownloadControl& control, std::chrono::seconds wait)>;

}  // namespace pelmora
