// One speed limit for the sum of a session's stream transfers. The budget is a token
// bucket that fills at the limit's rate; every running stream holds a RateShare of it
// and asks for each block that arrives before taking it. A stream whose block does not
// fit pauses its transfer (libcurl keeps the block and stops reading the socket) and
// waits in line; the first in line takes the next bytes the bucket has, so the
// streams take turns and share the limit fairly. A block may take the bucket below
// zero, and no one takes again until the rate has paid that back, so the sum over any
// stretch of time stays within one burst and one block of the limit. The limit may
// change at any time, and a limit of 0 (the default) holds nothing back and costs one
// atomic read per block.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace pelmora {

class RateShare;

class RateBudget {
 public:
  using Clock = std::chrono::steady_clock;
  // The bucket holds at most this much time's worth of bytes, so a pause of every
  // stream gives back no more than a short burst.
  static constexpr std::chrono::milliseconds kBurst{200};
  // A block of a limited stream is about this part of a second's bytes, so that the
  // streams take turns many times a second, but never below kSmallestBlock.
  static constexpr std::int64_t kBlocksPerSecond = 16;
  static constexpr std::size_t kSmallestBlock = std::size_t{4} * 1024;

  RateBudget() = default;
  RateBudget(const RateBudget&) = delete;
  RateBudget& operator=(const RateBudget&) = delete;

  // Bytes per second for all streams together; 0 (or less) is no limit. Takes effect
  // for running streams within their next wait.
  void set_rate(std::int64_t bytes_per_second, Clock::time_point now = Clock::now());
  std::int64_t rate() const { return rate_.load(std::memory_order_relaxed); }

  // The receive block of a stream that starts now: `normal` without a limit, else at
  // most a sixteenth of the limit (and at least kSmallestBlock).
  std::size_t block_bytes(std::size_t normal) const;

 private:
  friend class RateShare;

  // A block of `bytes` for the share: taken (true) when the bucket holds any bytes and
  // no other share is ahead in line; else the share waits in line (false).
  bool take(const RateShare& share, std::size_t bytes, Clock::time_point now);
  // True when the share's next take would succeed now.
  bool ready(const RateShare& share, Clock::time_point now);
  // How long until the share may be ready; zero when it is.
  std::chrono::milliseconds wait(const RateShare& share, Clock::time_point now);
  void leave(const RateShare& share);
  // Adds the bytes the rate gave since the last fill; the caller holds the lock.
  void fill(Clock::time_point now, std::int64_t rate);
  bool first_in_line(const RateShare& share) const;

  std::atomic<std::int64_t> rate_{0};
  std::mutex mutex_;
  // Bytes that may be taken; below zero after a block larger than what was there.
  double tokens_ = 0;
  Clock::time_point filled_;
  // The shares that wait for bytes, the longest waiting first.
  std::deque<const RateShare*> line_;
};

// One stream's place at a budget, for as long as its transfer runs. Used by the
// transfer's own thread only.
class RateShare {
 public:
  using Clock = RateBudget::Clock;

  // A share of no budget never holds its transfer back.
  explicit RateShare(RateBudget* budget) : budget_(budget) {}
  ~RateShare();
  RateShare(const RateShare&) = delete;
  RateShare& operator=(const RateShare&) = delete;

  // Asks for a block that arrived. False: the transfer must pause; the block comes
  // again when it resumes.
  bool take(std::size_t bytes) { return !limited() || take(bytes, Clock::now()); }
  bool take(std::size_t bytes, Clock::time_point now);
  // The last take paused the transfer and it has not resumed since.
  bool paused() const { return paused_; }
  // For a paused transfer: true when it may resume now, and it then counts as running.
  bool resume(Clock::time_point now);
  // How long a paused transfer waits before it asks to resume, at most `longest`;
  // `longest` for a running one.
  std::chrono::milliseconds wait(std::chrono::milliseconds longest) {
    return paused_ ? wait(Clock::now(), longest) : longest;
  }
  std::chrono::milliseconds wait(Clock::time_point now, std::chrono::milliseconds longest);
  // The time the transfer spent paused up to now, the running pause included.
  Clock::duration held(Clock::time_point now) const;

 private:
  bool limited() const { return budget_ != nullptr && (budget_->rate() > 0 || in_line_); }

  RateBudget* budget_;
  bool in_line_ = false;
  bool paused_ = false;
  Clock::time_point paused_since_;
  Clock::duration held_{0};
};

}  // namespace pelmora
