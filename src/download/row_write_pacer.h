// Spaces out the writes of progress texts into the item list, so that a fast
// transfer, which computes its texts for every received block, tells the front ends
// only a few times a second.
#pragma once

#include <chrono>

namespace pelmora {

class RowWritePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{100};

  // True when a write is due: the first time, and once kInterval has passed since
  // the last write that was due.
  bool due() {
    const Clock::time_point now = Clock::now();
    if (written_ && now - last_ < kInterval) {
      return false;
    }
    written_ = true;
    last_ = now;
    return true;
  }

 private:
  bool written_ = false;
  Clock::time_point last_{};
};

}  // namespace pelmora
