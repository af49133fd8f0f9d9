// The buffer memory of stream transfers that run at the same time. Every running
// stream holds a StreamBudget; the streams share one budget for their write buffers
// and one for libcurl's receive buffers of plain HTTP, so that many parallel
// downloads take about as much buffer memory as one. A stream asks for its write
// buffer's size again whenever the buffer is empty, so its part follows the number
// of running streams; a receive buffer is fixed when its transfer starts.
#pragma once

#include <cstddef>

namespace pelmora {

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

  // Counts this stream among the running ones while it lives.
  StreamBudget();
  ~StreamBudget();
  StreamBudget(const StreamBudget&) = delete;
  StreamBudget& operator=(const StreamBudget&) = delete;

  // This stream's part of the write budget now.
  std::size_t write_bytes() const;
  // This stream's part of the receive budget now.
  std::size_t receive_bytes() const;

  // The streams running now, this one included.
  static int running();
};

}  // namespace pelmora
