// The speed limit's bucket on a simulated clock: streams that always have a block
// ready take what the limit gives, in turns, and follow a change of the limit; a
// stream's paused time is told for its stall rule.
#include "net/rate_budget.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace pelmora {
namespace {

using Clock = RateBudget::Clock;
using std::chrono::milliseconds;

constexpr std::int64_t kKiB = 1024;

// Streams that each receive a block whenever they run, as libcurl hands them over,
// stepped through simulated time one millisecond at a time.
class Streams {
 public:
  Streams(RateBudget& budget, std::vector<std::size_t> blocks, Clock::time_point start)
      : blocks_(std::move(blocks)), now_(start) {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      shares_.push_back(std::make_unique<RateShare>(&budget));
    }
  }

  // Runs for the time; returns what each stream took in it.
  std::vector<std::int64_t> run(milliseconds time) {
    std::vector<std::int64_t> taken(blocks_.size(), 0);
    for (const Clock::time_point end = now_ + time; now_ < end; now_ += milliseconds(1)) {
      for (std::size_t i = 0; i < shares_.size(); ++i) {
        RateShare& share = *shares_[i];
        // A stream that resumes gets the block it paused on again.
        if (share.paused() && !share.resume(now_)) {
          continue;
        }
        while (share.take(blocks_[i], now_)) {
          taken[i] += static_cast<std::int64_t>(blocks_[i]);
        }
      }
    }
    return taken;
  }

  RateShare& share(std::size_t i) { return *shares_[i]; }
  Clock::time_point now() const { return now_; }

 private:
  std::vector<std::size_t> blocks_;
  std::vector<std::unique_ptr<RateShare>> shares_;
  Clock::time_point now_;
};

std::int64_t sum(const std::vector<std::int64_t>& taken) {
  return std::accumulate(taken.begin(), taken.end(), std::int64_t{0});
}

TEST(RateBudgetTest, TheSumOfTheStreamsHoldsTheLimitOverAnyFiveSeconds) {
  struct Case {
    const char* name;
    std::int64_t rate;
    std::vector<std::size_t> blocks;
  };
  const Case cases[] = {
      {"one stream, large blocks", 1024 * kKiB, {64 * kKiB}},
      {"three streams of 1 MiB/s", 1024 * kKiB, {64 * kKiB, 64 * kKiB, 16 * kKiB}},
      {"eight streams, slow limit",
       100 * kKiB,
       {16 * kKiB, 16 * kKiB, 16 * kKiB, 16 * kKiB, 16 * kKiB, 16 * kKiB, 16 * kKiB, 16 * kKiB}},
      {"the smallest blocks at a slow limit", 20 * kKiB, {4 * kKiB, 4 * kKiB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RateBudget budget;
    const Clock::time_point start{};
    budget.set_rate(c.rate, start);
    Streams streams(budget, c.blocks, start);
    streams.run(milliseconds(1000));
    for (int window = 0; window < 4; ++window) {
      const auto taken = static_cast<double>(sum(streams.run(milliseconds(5000))));
      EXPECT_NEAR(taken, 5.0 * static_cast<double>(c.rate),
                  0.1 * 5.0 * static_cast<double>(c.rate));
    }
  }
}

TEST(RateBudgetTest, StreamsTakeTurnsAndFollowAChangeOfTheLimit) {
  RateBudget budget;
  const Clock::time_point start{};
  budget.set_rate(1024 * kKiB, start);
  Streams streams(budget, {64 * kKiB, 64 * kKiB, 64 * kKiB}, start);
  const std::vector<std::int64_t> first = streams.run(milliseconds(6000));
  for (const std::int64_t taken : first) {
    EXPECT_NEAR(static_cast<double>(taken), static_cast<double>(sum(first)) / 3, 128.0 * kKiB);
  }

  budget.set_rate(256 * kKiB, streams.now());
  EXPECT_NEAR(static_cast<double>(sum(streams.run(milliseconds(5000)))), 5.0 * 256 * kKiB,
              0.1 * 5.0 * 256 * kKiB);

  // Without a limit every paused stream resumes at once and nothing holds it back.
  budget.set_rate(0, streams.now());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(!streams.share(i).paused() || streams.share(i).resume(streams.now()));
    EXPECT_TRUE(streams.share(i).take(64 * kKiB, streams.now()));
    EXPECT_EQ(streams.share(i).wait(streams.now(), milliseconds(200)), milliseconds(200));
  }
}

TEST(RateBudgetTest, APausedStreamIsToldItsWaitAndItsTimeHeldBack) {
  RateBudget budget;
  const Clock::time_point start{};
  budget.set_rate(10 * kKiB, start);
  RateShare share(&budget);
  const Clock::time_point later = start + milliseconds(50);
  ASSERT_TRUE(share.take(20 * kKiB, later));
  // The bucket lacks about two seconds' bytes now.
  ASSERT_FALSE(share.take(20 * kKiB, later));
  EXPECT_TRUE(share.paused());
  const milliseconds wait = share.wait(later, milliseconds(5000));
  EXPECT_GT(wait, milliseconds(1800));
  EXPECT_LE(wait, milliseconds(2000));
  EXPECT_EQ(share.wait(later, milliseconds(200)), milliseconds(200));
  EXPECT_FALSE(share.resume(later + milliseconds(500)));
  EXPECT_EQ(share.held(later + milliseconds(500)), milliseconds(500));
  ASSERT_TRUE(share.resume(later + wait));
  EXPECT_FALSE(share.paused());
  EXPECT_EQ(share.held(later + wait + milliseconds(300)), wait);
}

TEST(RateBudgetTest, WithoutALimitNothingIsHeldBackAndBlocksKeepTheirSize) {
  RateBudget budget;
  RateShare share(&budget);
  RateShare unbound(nullptr);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_TRUE(share.take(512 * kKiB));
    EXPECT_TRUE(unbound.take(512 * kKiB));
  }
  EXPECT_FALSE(share.paused());
  EXPECT_EQ(share.held(Clock::now()), Clock::duration(0));
  EXPECT_EQ(budget.block_bytes(512 * kKiB), 512u * kKiB);

  budget.set_rate(1024 * kKiB);
  EXPECT_EQ(budget.block_bytes(512 * kKiB), 64u * kKiB);
  EXPECT_EQ(budget.block_bytes(16 * kKiB), 16u * kKiB);
  budget.set_rate(10 * kKiB);
  EXPECT_EQ(budget.block_bytes(512 * kKiB), RateBudget::kSmallestBlock);
  EXPECT_EQ(budget.block_bytes(1024), 1024u);
}

}  // namespace
}  // namespace pelmora
