// The session's queue against the local test site: no more downloads at once than the
// parallel limit, the others queued in Start order, the limit changed while they run,
// Stop on a queued item, and queued items kept across a close and a restore.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "list/item_list.h"
#include "list/link_recognition.h"
#include "list/row_texts.h"
#include "session/open_file_room.h"
#include "session_on_site.h"

namespace pelmora {
namespace {

using testing::NoMessages;
using testing::RecordingEvents;
using testing::TestSite;
using Kind = RecordingEvents::Kind;

// Lowers the soft limit on open files of this process while it lives.
class OpenFileLimit {
 public:
  explicit OpenFileLimit(rlim_t soft) {
    ::getrlimit(RLIMIT_NOFILE, &before_);
    rlimit lowered = before_;
    lowered.rlim_cur = std::min(soft, before_.rlim_max);
    EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  }
  ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &before_); }
  OpenFileLimit(const OpenFileLimit&) = delete;
  OpenFileLimit& operator=(const OpenFileLimit&) = delete;

 private:
  rlimit before_{};
};

class DownloadQueueTest : public testing::SessionOnSite {
 protected:
  // Pages /videos/<prefix><i> titled "<prefix> <i>" that all name one stream path, so
  // the site counts their GETs together.
  std::vector<ItemKey> add_pages(const std::string& prefix, int count, const std::string& stream) {
    std::vector<ItemKey> keys;
    for (int i = 0; i < count; ++i) {
      const std::string name = prefix + std::to_string(i);
      keys.push_back(add(page(name, prefix + " " + std::to_string(i), stream)));
    }
    return keys;
  }

  // The position of the first event of this kind and state for the item; -1 when none.
  std::ptrdiff_t first_event(ItemKey key, Kind kind, ItemState state) const {
    const std::vector<RecordingEvents::Event> events = events_.events();
    const auto found = std::find_if(events.begin(), events.end(), [&](const auto& event) {
      return event.key == key && event.kind == kind && event.state == state;
    });
    return found == events.end() ? -1 : found - events.begin();
  }

  bool all_in(const std::vector<ItemKey>& keys, ItemState state) const {
    return std::all_of(keys.begin(), keys.end(),
                       [&](ItemKey key) { return state_of(key) == state; });
  }
};

TEST_F(DownloadQueueTest, LimitTwoRunsTwoAtOnceAndTheRestInStartOrder) {
  // Each stream takes about a second, so downloads that ran together would overlap.
  constexpr std::int64_t kSize = 256 * 1024;
  site_.on("/streams/q.flv", slow_video(kSize, 16 * 1024, std::chrono::milliseconds(60)));
  const std::vector<ItemKey> keys = add_pages("Queue", 5, "/streams/q.flv");
  session_.set_parallel_limit(2);
  EXPECT_EQ(session_.parallel_limit(), 2);

  std::vector<std::uint32_t> runs;
  for (const ItemKey key : keys) {
    runs.push_back(session_.start(key));
    EXPECT_NE(runs.back(), 0u);
  }
  // Stop is offered for a queued item, Remove is not.
  EXPECT_FALSE(session_.remove(keys[4]));
  ASSERT_TRUE(session_.wait_all(Clock::now() + kDeadline));

  EXPECT_EQ(site_.most_at_once("/streams/q.flv"), 2);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(state_of(keys[i]), ItemState::kFinished);
    EXPECT_TRUE(folder_.read("Queue " + std::to_string(i) + ".flv") ==
                TestSite::generated_body(kSize));
    // The first two ran at once; the others waited with "Queued" in their row.
    const std::ptrdiff_t queued = first_event(keys[i], Kind::kChanged, ItemState::kQueued);
    EXPECT_EQ(queued >= 0, i >= 2);
    if (queued >= 0) {
      EXPECT_EQ(events_.events()[static_cast<std::size_t>(queued)].row.progress, "Queued");
    }
  }
  // The queued ones started in Start order, each after a download before it ended.
  for (int i = 3; i < 5; ++i) {
    EXPECT_LT(first_event(keys[i - 1], Kind::kChanged, ItemState::kDownloading),
              first_event(keys[i], Kind::kChanged, ItemState::kDownloading));
  }
  EXPECT_LT(std::min(first_event(keys[0], Kind::kEnded, ItemState::kFinished),
                     first_event(keys[1], Kind::kEnded, ItemState::kFinished)),
            first_event(keys[2], Kind::kChanged, ItemState::kDownloading));
}

TEST_F(DownloadQueueTest, RaisingTheLimitStartsQueuedItemsAndLoweringItStopsNone) {
  constexpr std::int64_t kSize = 192 * 1024;
  // About one and a half seconds each: long enough to change the limit while they run.
  site_.on("/streams/r.flv", slow_video(kSize, 8 * 1024, std::chrono::milliseconds(60)));
  const std::vector<ItemKey> keys = add_pages("Change", 4, "/streams/r.flv");
  session_.set_parallel_limit(1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(session_.start(keys[i]), 0u);
  }
  EXPECT_EQ(state_of(keys[1]), ItemState::kQueued);
  EXPECT_EQ(state_of(keys[2]), ItemState::kQueued);

  // Raised: both queued items start at once.
  session_.set_parallel_limit(3);
  EXPECT_TRUE(all_in({keys[0], keys[1], keys[2]}, ItemState::kDownloading));

  // Lowered: the running downloads go on, and a new Start waits until they all ended.
  session_.set_parallel_limit(1);
  EXPECT_TRUE(all_in({keys[0], keys[1], keys[2]}, ItemState::kDownloading));
  ASSERT_NE(session_.start(keys[3]), 0u);
  EXPECT_EQ(state_of(keys[3]), ItemState::kQueued);
  ASSERT_TRUE(session_.wait_all(Clock::now() + kDeadline));

  EXPECT_TRUE(all_in(keys, ItemState::kFinished));
  const std::ptrdiff_t fourth_starts =
      first_event(keys[3], Kind::kChanged, ItemState::kDownloading);
  for (int i = 0; i < 3; ++i) {
    EXPECT_LT(first_event(keys[i], Kind::kEnded, ItemState::kFinished), fourth_starts);
  }
  EXPECT_EQ(site_.most_at_once("/streams/r.flv"), 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(folder_.read("Change " + std::to_string(i) + ".flv") ==
                TestSite::generated_body(kSize));
  }
}

TEST_F(DownloadQueueTest, StopTakesAQueuedItemOutOfTheQueueBeforeItFetchesAnything) {
  site_.on("/streams/long.flv",
           slow_video(64 * 1024 * 1024, 16 * 1024, std::chrono::milliseconds(50)));
  site_.on("/streams/short.flv", slow_video(100000, 64 * 1024, std::chrono::milliseconds(0)));
  const ItemKey running = add(page("long", "Long", "/streams/long.flv"));
  const ItemKey queued = add(page("short", "Short", "/streams/short.flv"));
  session_.set_parallel_limit(1);
  ASSERT_NE(session_.start(running), 0u);
  const std::uint32_t queued_run = session_.start(queued);
  ASSERT_NE(queued_run, 0u);
  ASSERT_EQ(state_of(queued), ItemState::kQueued);
  EXPECT_EQ(session_.item(queued)->item.status(), kStatusDownloading);

  session_.stop(queued);
  EXPECT_EQ(state_of(queued), ItemState::kStopped);
  EXPECT_EQ(session_.item(queued)->progress.reason, "stopped");
  // Its run ends although it never downloaded.
  EXPECT_TRUE(session_.wait_run(queued_run, Clock::now() + kDeadline));
  EXPECT_EQ(state_of(running), ItemState::kDownloading);

  // Started again once the long one is stopped, it takes the free place and finishes.
  session_.stop(running);
  ASSERT_TRUE(session_.wait_all(Clock::now() + kDeadline));
  ASSERT_TRUE(session_.wait_run(session_.start(queued), Clock::now() + kDeadline));
  EXPECT_EQ(state_of(queued), ItemState::kFinished);
  EXPECT_TRUE(folder_.read("Short.flv") == TestSite::generated_body(100000));
  std::size_t gets = 0;
  for (const auto& request : site_.requests_for("/streams/short.flv")) {
    gets += request.method == "GET" ? 1 : 0;
  }
  EXPECT_EQ(gets, 1u);
}

TEST_F(DownloadQueueTest, QueuedItemsStayQueuedThroughACloseAndComeBackQueued) {
  constexpr std::int64_t kSize = 128 * 1024;
  site_.on("/streams/long.flv",
           slow_video(64 * 1024 * 1024, 16 * 1024, std::chrono::milliseconds(50)));
  site_.on("/streams/k.flv", slow_video(kSize, 16 * 1024, std::chrono::milliseconds(20)));
  const ItemKey running = add(page("long", "Long", "/streams/long.flv"));
  const std::vector<ItemKey> keys = add_pages("Kept", 2, "/streams/k.flv");
  session_.set_parallel_limit(1);
  ASSERT_NE(session_.start(running), 0u);
  ASSERT_TRUE(wait_until([&] { return !site_.requests_for("/streams/long.flv").empty(); }));
  for (const ItemKey key : keys) {
    ASSERT_NE(session_.start(key), 0u);
  }

  // The program ends: the running download stops, the queued ones stay as they are,
  // and nothing waits for them.
  session_.close();
  ASSERT_TRUE(session_.wait_all(Clock::now() + kDeadline));
  EXPECT_EQ(state_of(running), ItemState::kStopped);
  EXPECT_TRUE(all_in(keys, ItemState::kQueued));
  const std::vector<ItemView> kept = session_.items();

  // The next run lists them queued again, and its queue starts them in turn.
  DownloadSession next(setup(), std::make_shared<NoMessages>());
  next.set_parallel_limit(1);
  const std::vector<ItemKey> restored = next.restore(kept);
  ASSERT_EQ(restored.size(), 3u);
  EXPECT_EQ(next.item(restored[0])->item.state, ItemState::kStopped);
  EXPECT_EQ(next.item(restored[1])->item.state, ItemState::kDownloading);
  EXPECT_EQ(next.item(restored[2])->item.state, ItemState::kQueued);
  EXPECT_EQ(row_texts(*next.item(restored[2]), '.').progress, "Queued");
  ASSERT_TRUE(next.wait_all(Clock::now() + kDeadline));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(next.item(restored[1 + i])->item.state, ItemState::kFinished);
    EXPECT_TRUE(folder_.read("Kept " + std::to_string(i) + ".flv") ==
                TestSite::generated_body(kSize));
  }
}

TEST_F(DownloadQueueTest, FourHundredDownloadsAtOnceWaitForOpenFilesInsteadOfFailing) {
  // The open files a process may hold by default. Every download holds several, and
  // the site's end of each connection counts here too, so 400 cannot run at once.
  constexpr rlim_t kOpenFiles = 1024;
  const OpenFileLimit lowered(kOpenFiles);
  constexpr int kItems = 400;
  constexpr std::int64_t kSize = 64 * 1024;
  // Long enough that downloads started together would all be open together.
  site_.on("/streams/many.flv", slow_video(kSize, 8 * 1024, std::chrono::milliseconds(25)));
  // Listed as Add lists them, without 400 page grabs.
  auto items = std::make_shared<ItemList>();
  std::vector<ItemKey> keys;
  for (int i = 0; i < kItems; ++i) {
    TItem item;
    item.link = site_.https_url("www.pelmora.com", "/videos/many" + std::to_string(i));
    item.url = site_.http_url("cdn.pelmora.com", "/streams/many.flv");
    item.server = kPelmoraServer;
    item.title = "Many " + std::to_string(i);
    item.filename = item.title;
    item.size = kSize;
    item.saveto = folder_.path();
    item.state = ItemState::kReady;
    keys.push_back(items->append_listed(item, {}));
  }
  DownloadSession many({site_.network(), state_.path(), {}, {}, items, {}},
                       std::make_shared<NoMessages>());
  for (const ItemKey key : keys) {
    ASSERT_NE(many.start(key), 0u);
  }
  ASSERT_TRUE(many.wait_all(Clock::now() + std::chrono::seconds(240)));

  const std::string whole = TestSite::generated_body(kSize);
  for (int i = 0; i < kItems; ++i) {
    const ItemView view = *many.item(keys[i]);
    ASSERT_EQ(view.item.state, ItemState::kFinished) << i << ": " << view.progress.reason;
    ASSERT_TRUE(folder_.read("Many " + std::to_string(i) + ".flv") == whole) << i;
  }
  // Nothing but the finished files: no empty or unfinished ones.
  EXPECT_EQ(folder_.names().size(), static_cast<std::size_t>(kItems));
  // The ones beyond the room among the open files waited: the site never served more
  // at once. (Which ones waited depends on how fast the first ones end.)
  EXPECT_LE(site_.most_at_once("/streams/many.flv"),
            static_cast<int>(downloads_within_open_files(kOpenFiles)));
}

}  // namespace
}  // namespace pelmora
