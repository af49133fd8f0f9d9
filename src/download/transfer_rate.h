// The speed of a running transfer and the time it still needs, measured over the last
// few seconds, so a display follows the present speed instead of the average since
// the start (which hides a stall and counts the time before the first byte). The
// caller feeds it the byte count from its own redraw clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace pelmora {

class TransferRate {
 public:
  using Clock = std::chrono::steady_clock;

  TransferRate() = default;
  explicit TransferRate(std::chrono::milliseconds window) : window_(window) {}

  // The transfer had received `bytes` in all at `at`. A count below the last one
  // means the transfer began anew, and the measurement starts again.
  void add(Clock::time_point at, std::int64_t bytes);
  // Bytes per second over the window; empty until the samples span a second.
  std::optional<double> bytes_per_second() const;
  // Seconds until `total` bytes have arrived at the present speed; empty while the
  // total or the speed is unknown, or nothing moves.
  std::optional<double> seconds_left(std::int64_t total) const;

 private:
  struct Sample {
    Clock::time_point at;
    std::int64_t bytes;
  };
  std::chrono::milliseconds window_{std::chrono::seconds(5)};
  std::deque<Sample> samples_;
};

// A speed as the list shows sizes, per second: "977 Kb/s".
std::string speed_text(double bytes_per_second, char separator);
// A time left as "mm:ss", from an hour on as "h:mm:ss".
std::string time_left_text(double seconds);

}  // namespace pelmora
