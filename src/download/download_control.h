// What the session holds of one running download: its worker, whose stop token ends
// the transfer, the wait before the next attempt and the converter at once, and the
// byte counts of the file being written, for progress displays.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>

#include "sys/worker_thread.h"

namespace pelmora {

class DownloadControl {
 public:
  explicit DownloadControl(WorkerThread worker) : worker_(std::move(worker)) {}
  DownloadControl(const DownloadControl&) = delete;
  DownloadControl& operator=(const DownloadControl&) = delete;

  const WorkerThread& worker() const { return worker_; }
  // Asks the download to end: trips the worker's stop token. Does nothing to a
  // download that has ended.
  void stop() { worker_.terminate(); }

  void set_announced(std::int64_t bytes) { announced_.store(bytes, std::memory_order_relaxed); }
  void set_received(std::int64_t bytes) { received_.store(bytes, std::memory_order_relaxed); }
  // The whole file's length (-1 when unknown, 0 before it is known) and the bytes of
  // it on disk, resumed ones included.
  std::int64_t announced() const { return announced_.load(std::memory_order_relaxed); }
  std::int64_t received() const { return received_.load(std::memory_order_relaxed); }

 private:
  WorkerThread worker_;
  std::atomic<std::int64_t> announced_{0};
  std::atomic<std::int64_t> received_{0};
};

// How a download waits before its next attempt; false when a stop ended the wait.
// Front ends leave it to wait_unless_stopped; tests hand in one that does not sleep.
using RetryWait = std::function<bool(const std::stop_token& stop, std::chrono::seconds wait)>;

}  // namespace pelmora
