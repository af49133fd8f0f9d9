/*
 * Keeps cumulative byte counts with their times in a deque trimmed to the window. The speed is the
 * byte gain between the oldest and newest sample divided by the time between them, and the time
 * left divides the remaining bytes by that speed. The two text helpers format those numbers.
 */
#include "download/transfer_rate.h"

#include <cmath>
#include <cstdio>

#include "util/format_helpers.h"

namespace pelmora {
namespace {

constexpr std::chrono::seconds kShortestSpan{1};

}  // namespace

void TransferRate::add(Clock::time_point at, std::int64_t bytes) {
  if (!samples_.empty() && bytes < samples_.back().bytes) {
    // A smaller count would give a negative speed, so the older samples are dropped.
    samples_.clear();
  }
  samples_.push_back({at, bytes});
  // One sample at or before the window's start stays, so the window is covered whole.
  while (samples_.size() > 2 && samples_[1].at <= at - window_) {
    samples_.pop_front();
  }
}

std::optional<double> TransferRate::bytes_per_second() const {
  if (samples_.size() < 2) {
    return std::nullopt;
  }
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  const std::chrono::duration<double> span = last.at - first.at;
  if (span < kShortestSpan) {
    return std::nullopt;
  }
  return static_cast<double>(last.bytes - first.bytes) / span.count();
}

std::optional<double> TransferRate::seconds_left(std::int64_t total) const {
  const std::optional<double> speed = bytes_per_second();
  if (!speed || *speed <= 0 || total <= 0 || samples_.back().bytes > total) {
    return std::nullopt;
  }
  return static_cast<double>(total - samples_.back().bytes) / *speed;
}

std::string speed_text(double bytes_per_second, char separator) {
  return FmtFileSize(static_cast<std::int64_t>(std::llround(bytes_per_second)), separator) + "/s";
}

std::string time_left_text(double seconds) {
  const long long whole = std::llround(seconds);
  char text[32];
  if (whole >= 3600) {
    // 3725 s gives 1:02:05.
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace pelmora
