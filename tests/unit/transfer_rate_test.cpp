/*
 * Checks TransferRate on cumulative byte counts stamped 200 ms apart: whether a speed and a time
 * left are known, and their values through stalls, slowdowns and a count that restarts from zero;
 * a second test pins the speed and time-left texts.
 */
#include "download/transfer_rate.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "util/format_helpers.h"

namespace pelmora {
namespace {

using std::chrono::milliseconds;

// Byte counts fed at 200 ms steps, as the command line's redraw does.
struct Case {
  const char* name;
  std::vector<std::int64_t> counts;
  // -1 stands for an unknown total.
  std::int64_t total;
  std::optional<double> speed;
  std::optional<double> left;
};

TEST(TransferRate, FollowsThePresentSpeedOverTheLastSeconds) {
  // 20000 bytes per 200 ms is 100000 B/s; a total of 1,100,000 less the last count of 100,000
  // leaves 1,000,000 bytes, which take 10 s.
  const std::vector<std::int64_t> steady = {0, 20000, 40000, 60000, 80000, 100000};
  std::vector<std::int64_t> fast_then_stalled;
  for (int i = 0; i <= 10; ++i) {
    fast_then_stalled.push_back(i * 100000);
  }
  // Six seconds without a byte: the five-second window sees none moving.
  fast_then_stalled.insert(fast_then_stalled.end(), 30, 1000000);
  // Then 1000 bytes per step, 5000 B/s, ending at 1,030,000; with a total of 1,035,000, the 5000
  // bytes left take 1 s.
  std::vector<std::int64_t> slowing = fast_then_stalled;
  for (int i = 1; i <= 30; ++i) {
    slowing.push_back(1000000 + i * 1000);
  }
  const std::array cases{
      Case{"under a second: not known yet", {0, 20000, 40000}, 1000000, {}, {}},
      Case{"100 KB/s", steady, 1100000, 100000.0, 10.0},
      Case{"unknown total: speed only", steady, -1, 100000.0, {}},
      Case{"stalled: speed 0, no time left", fast_then_stalled, 2000000, 0.0, {}},
      Case{"the recent speed, not the average", slowing, 1030000 + 5000, 5000.0, 1.0},
      Case{"started again from zero",
           {0, 500000, 1000000, 0, 20000, 40000, 60000, 80000, 100000},
           1100000,
           100000.0,
           10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferRate rate;
    TransferRate::Clock::time_point at{};
    for (const std::int64_t count : c.counts) {
      rate.add(at, count);
      at += milliseconds(200);
    }
    // Presence is compared first so the dereference below never meets an empty value.
    ASSERT_EQ(rate.bytes_per_second().has_value(), c.speed.has_value());
    if (c.speed) {
      // The added 0.001 gives the expected 0.0 of the stalled case a margin.
      EXPECT_NEAR(*rate.bytes_per_second(), *c.speed, *c.speed * 0.001 + 0.001);
    }
    ASSERT_EQ(rate.seconds_left(c.total).has_value(), c.left.has_value());
    if (c.left) {
      EXPECT_NEAR(*rate.seconds_left(c.total), *c.left, 0.01);
    }
  }
}

TEST(TransferRate, TextsOfSpeedAndTimeLeft) {
  EXPECT_EQ(speed_text(1048576, '.'), FmtFileSize(1048576, '.') + "/s");
  EXPECT_EQ(time_left_text(0), "00:00");
  EXPECT_EQ(time_left_text(65.4), "01:05");
  // 3599.6 rounds up to a full hour and switches to the h:mm:ss form.
  EXPECT_EQ(time_left_text(3599.6), "1:00:00");
  EXPECT_EQ(time_left_text(36061), "10:01:01");
}

}  // namespace
}  // namespace pelmora
