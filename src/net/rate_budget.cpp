/*
 * Implements the shared token bucket and each stream's place in it. RateShare forwards take,
 * resume and wait to its budget. The budget refills tokens from elapsed time under one mutex,
 * serves only the head of its waiting line once tokens are positive, and lets a block push tokens
 * below zero. The rate is atomic, so rate() and block_bytes read it without the lock, while
 * set_rate settles what the old rate earned before it switches.
 */
#include "net/rate_budget.h"

#include <algorithm>
#include <cmath>

namespace pelmora {
namespace {

// The bucket's cap: for example 1,000,000 B/s times the 0.2 s of kBurst gives 200,000 bytes.
double burst_bytes(std::int64_t rate) {
  return static_cast<double>(rate) * std::chrono::duration<double>(RateBudget::kBurst).count();
}

}  // namespace

void RateBudget::set_rate(std::int64_t bytes_per_second, Clock::time_point now) {
  const std::int64_t rate = std::max<std::int64_t>(bytes_per_second, 0);
  std::lock_guard lock(mutex_);
  const std::int64_t old = rate_.load(std::memory_order_relaxed);
  if (old > 0) {
    // What the old rate gave so far is kept; from now on the new one fills.
    fill(now, old);
  } else {
    // With no limit before, nothing has accrued; starting empty at now keeps the idle time from
    // turning into credit.
    tokens_ = 0;
    filled_ = now;
  }
  // A lower rate shrinks the cap, so credit above it from the old rate is dropped.
  tokens_ = std::min(tokens_, burst_bytes(rate));
  rate_.store(rate, std::memory_order_relaxed);
}

std::size_t RateBudget::block_bytes(std::size_t normal) const {
  const std::int64_t rate = this->rate();
  if (rate <= 0) {
    return normal;
  }
  // For example 1,000,000 B/s / 16 gives 62,500 bytes; 32,000 B/s gives 2,000, which is raised to
  // 4,096.
  const auto part = static_cast<std::size_t>(rate / kBlocksPerSecond);
  return std::min(normal, std::max(part, kSmallestBlock));
}

void RateBudget::fill(Clock::time_point now, std::int64_t rate) {
  // A time at or before filled_ adds nothing, and filled_ keeps the later point.
  if (now > filled_) {
    const double seconds = std::chrono::duration<double>(now - filled_).count();
    tokens_ = std::min(tokens_ + static_cast<double>(rate) * seconds, burst_bytes(rate));
    filled_ = now;
  }
}

bool RateBudget::first_in_line(const RateShare& share) const {
  return line_.empty() || line_.front() == &share;
}

bool RateBudget::take(const RateShare& share, std::size_t bytes, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const std::int64_t rate = rate_.load(std::memory_order_relaxed);
  const auto in_line = std::find(line_.begin(), line_.end(), &share);
  // Without a limit the share leaves the line, so a stale entry cannot block others when a limit
  // returns.
  if (rate <= 0) {
    if (in_line != line_.end()) {
      line_.erase(in_line);
    }
    return true;
  }
  fill(now, rate);
  // Only a positive balance is checked, not the block's size: a 4,096-byte block taken at 1 token
  // leaves -4,095.
  if (tokens_ > 0 && first_in_line(share)) {
    tokens_ -= static_cast<double>(bytes);
    if (in_line != line_.end()) {
      line_.erase(in_line);
    }
    return true;
  }
  // A refused share keeps its place; asking again does not move it to the back.
  if (in_line == line_.end()) {
    line_.push_back(&share);
  }
  return false;
}

bool RateBudget::ready(const RateShare& share, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const std::int64_t rate = rate_.load(std::memory_order_relaxed);
  if (rate <= 0) {
    return true;
  }
  fill(now, rate);
  return tokens_ > 0 && first_in_line(share);
}

std::chrono::milliseconds RateBudget::wait(const RateShare& share, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const std::int64_t rate = rate_.load(std::memory_order_relaxed);
  if (rate <= 0) {
    return std::chrono::milliseconds(0);
  }
  fill(now, rate);
  if (tokens_ > 0 && first_in_line(share)) {
    return std::chrono::milliseconds(0);
  }
  // Until the rate has paid back what the bucket lacks and a little more; a share
  // behind others looks again a moment later, when they may have taken their turn.
  const double missing = std::max(-tokens_, 0.0);
  // For example tokens at -4,096 with 16,384 B/s: 4096*1000/16384 = 250, so the wait is 251 ms.
  const auto until_paid =
      static_cast<std::int64_t>(std::floor(missing * 1000.0 / static_cast<double>(rate)));
  return std::chrono::milliseconds(until_paid + 1);
}

void RateBudget::leave(const RateShare& share) {
  std::lock_guard lock(mutex_);
  std::erase(line_, &share);
}

RateShare::~RateShare() {
  if (budget_ != nullptr && in_line_) {
    budget_->leave(*this);
  }
}

bool RateShare::take(std::size_t bytes, Clock::time_point now) {
  if (budget_ == nullptr) {
    return true;
  }
  const bool taken = budget_->take(*this, bytes, now);
  // in_line_ keeps limited() true after the rate drops to 0, so the next take still reaches the
  // budget and leaves the line.
  in_line_ = !taken;
  // A pause starts only at the first refusal; further refusals keep its start time for held().
  if (!taken && !paused_) {
    paused_ = true;
    paused_since_ = now;
  }
  return taken;
}

bool RateShare::resume(Clock::time_point now) {
  if (!paused_ || !budget_->ready(*this, now)) {
    return false;
  }
  paused_ = false;
  // The finished pause joins the total that held() reports.
  held_ += now - paused_since_;
  return true;
}

std::chrono::milliseconds RateShare::wait(Clock::time_point now,
                                          std::chrono::milliseconds longest) {
  return paused_ ? std::min(longest, budget_->wait(*this, now)) : longest;
}

RateShare::Clock::duration RateShare::held(Clock::time_point now) const {
  return paused_ ? held_ + (now - paused_since_) : held_;
}

}  // namespace pelmora
