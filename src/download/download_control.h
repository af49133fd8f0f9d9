// What the front ends hold of one running download: its worker, the HTTP client it is
// reading with (so a stop ends the transfer at once, also while no data arrives), and
// the byte counts of the body being read, for progress displays.
#pragma once

#include <atomic>
#include <cstdint>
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
  // Asks the download to end: the worker's terminate request, and the abort of a
  // transfer in progress. Does nothing to a download that has ended.
  void stop();

  // The download thread registers its client for the time of its transfer. Returns
  // false, with the client aborted, when a stop came first.
  bool attach_client(HttpClient& client);
  void detach_client();

  void set_announced(std::int64_t bytes) { announced_.store(bytes, std::memory_order_relaxed); }
  void set_received(std::int64_t bytes) { received_.store(bytes, std::memory_order_relaxed); }
  // Length announced by the body being read (-1 when none, 0 before it began).
  std::int64_t announced() const { return announced_.load(std::memory_order_relaxed); }
  std::int64_t received() const { return received_.load(std::memory_order_relaxed); }

 private:
  WorkerThread worker_;
  std::mutex mutex_;
  HttpClient* client_ = nullptr;
  std::atomic<std::int64_t> announced_{0};
  std::atomic<std::int64_t> received_{0};
};

}  // namespace pelmora
