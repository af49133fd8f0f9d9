// The buffer memory of stream transfers that run at the same time. Every running
// stream holds a StreamBudget from the pool of its session (StreamBudgets); the
// streams of one pool share one budget for their write buffers and one for libcurl's
// receive buffers of plain HTTP, so that many parallel downloads take about as much
// buffer memory as one. A stream asks for its write
// buffer's size again whenever the buffer is empty, so its part follows the number
// of running streams; a receive buffer is fixed when its transfer starts.
#pragma once

#include <atomic>
#include <cstddef>

namespace pelmora {

// The streams that share one budget: every client of a session draws from one pool.
class StreamBudgets {
 public:
  StreamBudgets() = default;
  StreamBudgets(const StreamBudgets&) = delete;
  StreamBudgets& operator=(const StreamBudgets&) = delete;

  // The streams running now.
  int running() const { return running_.load(std::memory_order_relaxed); }

 private:
  friend class StreamBudget;
  std::atomic<int> running_{0};
};

class StreamBudget {
 public:
  // Shared by the write buffers of all running streams.
  static constexpr std::size_t kWriteBudget = std::size_t{1024} * 1024;
  static constexpr std::size_t kMaxWriteBytes = std::size_t{256} * 1024;
  static constexpr std::size_t kMinWriteBytes = std::size_t{32} * 1024;
  // Shared by libcurl's receive buffers of plain HTTP streams. One download reads in
  // large blocks; a block of any size from the second one on costs processor time,
  // not speed, as the streams together still fill the processors.
  static constexpr std::size_t kReceiveBudget = std::size_t{1024} * 1024;
  static constexpr std::size_t kMaxReceiveBytes = std::size_t{512} * 1024;
  static constexpr std::size_t kMinReceiveBytes = std::size_t{64} * 1024;

  // Counts this stream among the running ones of the pool while it lives.
  explicit StreamBudget(StreamBudgets& pool);
  ~StreamBudget();
  StreamBudget(const StreamBudget&) = delete;
  StreamBudget& operator=(const StreamBudget&) = delete;

  // This stream's part of the write budget now.
  std::size_t write_bytes() const;
  // This stream's part of the receive budget now.
  std::size_t receive_bytes() const;

 private:
  std::size_t share(std::size_t budget, std::size_t low, std::size_t high) const;

  StreamBudgets& pool_;
};

}  // namespace pelmora
