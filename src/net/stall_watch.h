// Tells when a transfer has stalled: when it moved fewer than a number of bytes in
// the last window of the stall time. The transfer's loop notes its byte count as it
// goes and asks after every wake-up; times come in from the caller, so the rule can
// be checked without waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <utility>

namespace pelmora {

class StallWatch {
 public:
  using Clock = std::chrono::steady_clock;

  StallWatch(std::chrono::seconds window, std::int64_t least_bytes, Clock::time_point start)
      : window_(window), least_bytes_(least_bytes), start_(start) {
    samples_.emplace_back(start, 0);
  }

  // The transfer has moved `total` bytes by `now`.
  void note(std::int64_t total, Clock::time_point now) {
    // Samples closer together than this add nothing to a window of seconds.
    constexpr auto kSpacing = std::chrono::milliseconds(100);
    if (now - samples_.back().first >= kSpacing) {
      samples_.emplace_back(now, total);
    } else {
      samples_.back().second = total;
    }
    // The newest sample at or before the window's start is the window's base; the
    // ones before it are no longer needed.
    while (samples_.size() > 1 && samples_[1].first <= now - window_) {
      samples_.pop_front();
    }
  }

  // True when a whole window has passed and the last one moved fewer than the least
  // bytes. A base sample a little older than the window's start can only make the
  // count larger, so a stall is sometimes seen a moment late, never falsely.
  bool stalled(Clock::time_point now) const {
    if (now - start_ < window_) {
      return false;
    }
    return samples_.back().second - samples_.front().second < least_bytes_;
  }

 private:
  std::chrono::seconds window_;
  std::int64_t least_bytes_;
  Clock::time_point start_;
  std::deque<std::pair<Clock::time_point, std::int64_t>> samples_;
};

}  // namespace pelmora
