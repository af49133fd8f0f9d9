// The session's one speed limit against the local test site: the sum of the running
// downloads holds it, they share it, it follows a change while they run, and a
// download that the limit holds back is not taken for stalled.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "session_on_site.h"

namespace pelmora {
namespace {

using testing::Reply;
using testing::TestSite;

constexpr std::int64_t kMiB = 1024 * 1024;

class RateLimitTest : public testing::SessionOnSite {
 protected:
  // The bytes each item has on disk, as its figures say.
  std::vector<std::int64_t> received(const std::vector<ItemKey>& keys) const {
    std::vector<std::int64_t> bytes;
    for (const ItemKey key : keys) {
      bytes.push_back(std::max<std::int64_t>(session_.item(key)->progress.received, 0));
    }
    return bytes;
  }
  static std::int64_t sum(const std::vector<std::int64_t>& bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), std::int64_t{0});
  }

  struct Stretch {
    double bytes_per_second = 0;
    std::vector<std::int64_t> each;  // what each item received in it
  };
  // Measures the time the items take together for `bytes` more.
  Stretch measure(const std::vector<ItemKey>& keys, std::int64_t bytes) const {
    const std::vector<std::int64_t> before = received(keys);
    const auto start = Clock::now();
    std::vector<std::int64_t> after;
    EXPECT_TRUE(wait_until([&] {
      after = received(keys);
      return sum(after) >= sum(before) + bytes;
    }));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Stretch stretch;
    stretch.bytes_per_second = static_cast<double>(sum(after) - sum(before)) / seconds;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      stretch.each.push_back(after[i] - before[i]);
    }
    return stretch;
  }
};

TEST_F(RateLimitTest, ThreeDownloadsShareOneLimitThatChangesWhileTheyRun) {
  constexpr std::int64_t kSize = 8 * kMiB;
  Reply stream;
  stream.content_type = "video/x-flv";
  stream.generated_size = kSize;
  site_.on("/streams/a.flv", stream);
  site_.on("/streams/b.flv", stream);
  site_.on("/streams/c.flv", stream);
  // Over HTTPS and plain HTTP, whose blocks differ in size.
  const std::vector<ItemKey> keys{add(page("a", "Limited a", "/streams/a.flv")),
                                  add(page("b", "Limited b", "/streams/b.flv")),
                                  add(page("c", "Limited c", "/streams/c.flv", false))};
  session_.set_rate_limit(kMiB);
  EXPECT_EQ(session_.rate_limit(), kMiB);
  for (const ItemKey key : keys) {
    ASSERT_NE(session_.start(key), 0u);
  }
  ASSERT_TRUE(wait_until([&] {
    const std::vector<std::int64_t> bytes = received(keys);
    return std::all_of(bytes.begin(), bytes.end(), [](std::int64_t got) { return got > 0; });
  }));

  const Stretch at_one = measure(keys, 5 * kMiB);
  EXPECT_NEAR(at_one.bytes_per_second, kMiB, 0.1 * kMiB);
  for (const std::int64_t got : at_one.each) {
    EXPECT_GT(got, 5 * kMiB / 4) << "each of three takes about a third";
  }

  session_.set_rate_limit(kMiB / 2);
  const Stretch at_half = measure(keys, 5 * kMiB / 2);
  EXPECT_NEAR(at_half.bytes_per_second, kMiB / 2, 0.1 * kMiB / 2);

  // Without a limit the paused transfers go on at once, and every byte arrives once.
  session_.set_rate_limit(0);
  ASSERT_TRUE(session_.wait_all(Clock::now() + kDeadline));
  const std::string whole = TestSite::generated_body(kSize);
  for (const char* name : {"Limited a.flv", "Limited b.flv", "Limited c.flv"}) {
    EXPECT_TRUE(folder_.read(name) == whole) << name;
  }
}

TEST_F(RateLimitTest, ADownloadHeldBackByTheLimitIsNotStalled) {
  constexpr std::int64_t kSize = 12 * 1024;
  // Blocks of 4 KiB at 2 KiB/s: after each block the transfer waits about two
  // seconds, twice the stall time, with nothing moving.
  site_.on("/streams/slow.flv", slow_video(kSize, 4 * 1024, std::chrono::milliseconds(50)));
  const ItemKey key = add(page("slow", "Held back", "/streams/slow.flv", false));
  NetworkSettings network = site_.network();
  network.stall_seconds = 1;
  network.retries = 0;
  session_.set_network(network);
  session_.set_rate_limit(2 * 1024);

  const auto start = Clock::now();
  ASSERT_TRUE(session_.wait_run(session_.start(key), Clock::now() + kDeadline));
  EXPECT_EQ(state_of(key), ItemState::kFinished) << session_.item(key)->progress.reason;
  EXPECT_TRUE(folder_.read("Held back.flv") == TestSite::generated_body(kSize));
  // The limit held: two blocks had to wait for the bytes of the one before.
  EXPECT_GE(Clock::now() - start, std::chrono::seconds(3));
}

TEST_F(RateLimitTest, PagesAreNotLimited) {
  // Half a MiB of page at 1 KiB/s would take minutes; the grab waits 20 s at most.
  session_.set_rate_limit(1024);
  testing::SamplePage sample;
  sample.title = "Long page";
  sample.streams = {{"480p", testing::escaped(site_.https_url("cdn.pelmora.com", "/s.flv"))}};
  Reply stream;
  stream.content_type = "video/x-flv";
  stream.generated_size = 1000;
  site_.on("/s.flv", stream);
  site_.on("/videos/long", testing::html(testing::make_pelmora_page(sample) + "<!-- " +
                                         std::string(512 * 1024, 'x') + " -->"));
  const ItemKey key = add(site_.https_url("www.pelmora.com", "/videos/long"));
  EXPECT_EQ(state_of(key), ItemState::kReady);
}

}  // namespace
}  // namespace pelmora
