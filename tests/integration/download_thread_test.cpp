// The download thread and the Start and Stop commands against the local test site.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "download/download_thread.h"
#include "download/end_states.h"
#include "download/list_commands.h"
#include "download/temporary_file.h"
#include "temp_folder.h"
#include "test_site.h"
#include "util/format_helpers.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::Reply;
using testing::TestSite;
using Clock = std::chrono::steady_clock;

// Upper bound for every wait in this file: the polling in wait_until, the run waits in wait_ended
// and the fixture's final wait_all. A hung download then fails the test instead of blocking it
// forever.
constexpr auto kDeadline = std::chrono::seconds(20);

// Any error shown to this sink fails the test. This shows that every outcome here, failures
// included, reaches the user through item status and row texts rather than through messages.
class NoMessages : public MessageSink {
 public:
  void show_error(const std::string& text) override { ADD_FAILURE() << "message: " << text; }
};

// Keeps every row and status notification in arrival order. The mutex is needed because
// notifications can come from download threads while the test thread reads them through events().
class RecordingObserver : public ItemsObserver {
 public:
  struct Event {
    ItemKey key;
    bool status;  // a status change, else a row change
    RowTexts texts;
    // The status value for a status event; left at 0 for a row event.
    std::int32_t code;
  };
  void row_changed(ItemKey key, const RowTexts& texts) override {
    std::lock_guard lock(mutex_);
    events_.push_back({key, false, texts, 0});
  }
  void status_changed(ItemKey key, std::int32_t status) override {
    std::lock_guard lock(mutex_);
    events_.push_back({key, true, {}, status});
  }
  // Returns a copy taken under the lock, so the caller can iterate while threads keep appending.
  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

// A stream that sends its headers for 1 MiB and then nothing.
Reply stalled_reply() {
  Reply reply;
  // 1 << 20 is 1,048,576 bytes, the announced length the reply never finishes sending.
  reply.generated_size = 1 << 20;
  reply.stall = true;
  return reply;
}

// Polls every 5 ms until the predicate holds. It returns false once kDeadline has passed, so
// callers wrap it in ASSERT_TRUE.
template <typename Predicate>
bool wait_until(Predicate predicate) {
  const auto deadline = Clock::now() + kDeadline;
  while (!predicate()) {
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class DownloadThreadTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and a random string, so parallel test processes never
  // share a folder. The observer is attached before any item is added, so no event is missed.
  DownloadThreadTest() {
    folder_ = fs::temp_directory_path() /
              ("pelmora_download_" + std::to_string(::getpid()) + "_" + RandomString("22222222"));
    fs::create_directories(folder_);
    items_.set_observer(&observer_);
  }
  // Waits for all runs before deleting the folder, so no download is still writing into it. The
  // members are destroyed only after this body, with commands_ going first.
  ~DownloadThreadTest() override {
    commands_.wait_all(Clock::now() + kDeadline);
    fs::remove_all(folder_);
  }

  // Lists a ready item as the Add command leaves it.
  std::size_t add(const std::string& url, std::int64_t size, std::int32_t server = 34,
                  const std::string& title = "clip") {
    // The address given to add_item is the page address. The download itself fetches item.url,
    // which is set separately just below.
    items_.add_item(server, "https://www.pelmora.com/videos/" + title);
    items_.modify_last([&](TItem& item) {
      item.url = url;
      item.size = size;
      item.title = title;
      item.filename = title;
      item.saveto = folder_.string();
      item.status = kStatusReady;
    });
    // The new item is always the last one, so its index is size() - 1. It is taken before its row
    // is added.
    const std::size_t index = items_.size() - 1;
    items_.add_row(index);
    return index;
  }

  // Returns false if the run id has no control, or if the worker does not finish before the
  // deadline.
  bool wait_ended(std::uint32_t run_id) {
    std::shared_ptr<DownloadControl> control = commands_.download(run_id);
    return control && control->worker().wait_finished(Clock::now() + kDeadline);
  }

  ItemList::Entry entry(std::size_t index) { return items_.entry_at(index).value(); }

  // Sorted so that comparisons with an expected vector do not depend on directory order.
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(folder_)) {
      names.push_back(file.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declaration order matters: site_ must exist before commands_ reads its network settings, and
  // shared_items_ before the items_ reference and commands_ that use it.
  TestSite site_;
  fs::path folder_;
  std::shared_ptr<NoMessages> messages_ = std::make_shared<NoMessages>();
  RecordingObserver observer_;
  std::shared_ptr<ItemList> shared_items_ = std::make_shared<ItemList>();
  ItemList& items_ = *shared_items_;
  ListCommands commands_{shared_items_, messages_, site_.network()};
};

// Referer rule as the cases show it: items from server 34 send the base site of their host, and
// server 33 sends none. This holds for both schemes and for chunked bodies.
TEST_F(DownloadThreadTest, DownloadsKnownAndUnknownSizesWithTheRefererRule) {
  struct Case {
    const char* name;
    bool https;
    const char* host;
    std::int32_t server;
    bool chunked;
    const char* referer;
  };
  constexpr std::array cases{
      Case{"http known", false, "cdn.pelmora.com", 34, false, "https://pelmora.com/"},
      Case{"https known", true, "cdn.pelmora.com", 34, false, "https://pelmora.com/"},
      Case{"mirror", true, "media.pelmora.tv", 34, false, "https://pelmora.tv/"},
      Case{"other server", true, "cdn.pelmora.com", 33, false, ""},
      Case{"https chunked", true, "cdn.pelmora.com", 34, true, "https://pelmora.com/"},
  };
  // 3 MiB plus 17 bytes, or 3,145,745. The size is not a whole number of MiB, so the last partial
  // piece must be written too.
  constexpr std::int64_t kSize = 3 * 1024 * 1024 + 17;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name becomes the path, with spaces replaced by underscores; for example "http
    // known" becomes "/http_known".
    std::string path = std::string("/") + c.name;
    std::replace(path.begin(), path.end(), ' ', '_');
    Reply reply;
    reply.content_type = "video/x-flv";
    reply.generated_size = kSize;
    reply.chunked = c.chunked;
    site_.on(path, reply);
    const std::string url = c.https ? site_.https_url(c.host, path) : site_.http_url(c.host, path);
    // A chunked reply is listed with size -1, the unknown-size form. The row must still end
    // showing the full kSize.
    const std::size_t index = add(url, c.chunked ? -1 : kSize, c.server, c.name);
    const std::uint32_t run_id = commands_.start(index);
    ASSERT_NE(run_id, 0u);
    ASSERT_TRUE(wait_ended(run_id));

    const ItemList::Entry done = entry(index);
    EXPECT_EQ(done.item.status, kStatusFinished);
    EXPECT_EQ(done.row.progress, "100%");
    EXPECT_EQ(done.row.size, FmtFileSize(kSize));
    EXPECT_EQ(done.item.filename, std::string(c.name) + ".flv");
    EXPECT_TRUE(read_file(folder_ / done.item.filename) == TestSite::generated_body(kSize));
    // After success, the temporary name must no longer exist in the folder.
    EXPECT_FALSE(fs::exists(folder_ / done.item.filenamet));
    const auto requests = site_.requests_for(path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].user_agent, TDownloadThread::kUserAgent);
    EXPECT_EQ(requests[0].referer, c.referer);
  }
}

TEST_F(DownloadThreadTest, FollowsRedirectsAndKeepsTheBaseNameOnRestart) {
  // The start address on cdn redirects to another host. The file is still named after the item
  // title.
  site_.on("/old", testing::redirect_to(site_.https_url("media.pelmora.tv", "/new")));
  Reply reply;
  reply.body = TestSite::generated_body(2000);
  site_.on("/new", reply);
  const std::size_t index = add(site_.https_url("cdn.pelmora.com", "/old"), 2000);
  ASSERT_TRUE(wait_ended(commands_.start(index)));
  EXPECT_EQ(entry(index).item.filename, "clip.flv");
  EXPECT_TRUE(read_file(folder_ / "clip.flv") == TestSite::generated_body(2000));

  // A finished item that is made ready again keeps its base name and does not
  // replace the first result.
  items_.modify_at(index, [](TItem& item) { item.status = kStatusReady; });
  ASSERT_TRUE(wait_ended(commands_.start(index)));
  const std::string second = entry(index).item.filename;
  // rfind with position 0 tests for a prefix: the new name must begin with "clip_".
  EXPECT_EQ(second.rfind("clip_", 0), 0u) << second;
  // The length matches "clip_abc.flv", 12 characters, so exactly three characters sit between
  // "clip_" and ".flv".
  EXPECT_EQ(second.size(), std::string("clip_abc.flv").size());
  // Only the two finished files remain; no temporary file is left behind.
  EXPECT_EQ(files(), (std::vector<std::string>{"clip.flv", second}));
}

TEST_F(DownloadThreadTest, FailedTransfersEndReadyWithFailedAndKeepTheTemporaryName) {
  struct Case {
    const char* name;
    Reply reply;
    bool missing_folder;
  };
  Reply not_found;
  not_found.status = 404;
  not_found.body = "no such video";
  Reply reset;
  reset.generated_size = 1 << 20;
  // The connection is dropped after 64 KiB of an announced 1 MiB.
  reset.reset_after = 1 << 16;
  const std::array cases{
      Case{"404", not_found, false},
      Case{"reset", reset, false},
      Case{"missing folder", Reply{}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("/") + c.name;
    std::replace(path.begin(), path.end(), ' ', '_');
    site_.on(path, c.reply);
    const std::size_t index = add(site_.https_url("cdn.pelmora.com", path), 1 << 20, 34, c.name);
    if (c.missing_folder) {
      // saveto points at a subfolder that is never created, so writing fails before any transfer.
      items_.modify_at(index, [this](TItem& item) { item.saveto = (folder_ / "gone").string(); });
    }
    ASSERT_TRUE(wait_ended(commands_.start(index)));
    const ItemList::Entry done = entry(index);
    EXPECT_EQ(done.item.status, kStatusReady);
    EXPECT_EQ(done.row.progress, kFailedProgress);
    // On failure the file name stays the bare title, with no ".flv" added.
    EXPECT_EQ(done.item.filename, c.name);
    if (!c.missing_folder) {
      EXPECT_TRUE(fs::exists(folder_ / done.item.filenamet));
    }
    EXPECT_FALSE(fs::exists(folder_ / (std::string(c.name) + ".flv")));
  }
  // Start is offered again, and a new run clears the failure.
  Reply fixed;
  fixed.body = TestSite::generated_body(4000);
  site_.on("/404", fixed);
  // Index 0 is the "404" item, because the cases are added in order to an empty list. Its path now
  // answers with a body.
  ASSERT_TRUE(wait_ended(commands_.start(0)));
  EXPECT_EQ(entry(0).item.status, kStatusFinished);
  EXPECT_EQ(entry(0).row.progress, "100%");
}

TEST_F(DownloadThreadTest, StopEndsAStalledTransferAtOnce) {
  const Reply stall = stalled_reply();
  site_.on("/stall", stall);
  const std::size_t index = add(site_.https_url("cdn.pelmora.com", "/stall"), 1 << 20);
  const std::uint32_t run_id = commands_.start(index);
  // Waits until the site has seen the request, so Stop hits a transfer already in flight.
  ASSERT_TRUE(wait_until([&] { return !site_.requests_for("/stall").empty(); }));
  commands_.stop(index);
  // The status is already Ready when stop returns, before the thread has ended.
  EXPECT_EQ(entry(index).item.status, kStatusReady);
  ASSERT_TRUE(wait_ended(run_id));
  const ItemList::Entry done = entry(index);
  EXPECT_EQ(done.item.status, kStatusReady);
  EXPECT_EQ(done.row.progress, "0%");
  // The temporary file is the only file left after a stopped run.
  EXPECT_EQ(files(), std::vector<std::string>{done.item.filenamet});
}

TEST_F(DownloadThreadTest, StopThenStartRunsASecondThreadThatTheFirstLeavesAlone) {
  const Reply stall = stalled_reply();
  site_.on("/stream", stall);
  const std::size_t index = add(site_.https_url("cdn.pelmora.com", "/stream"), 1 << 20);
  const std::uint32_t first = commands_.start(index);
  // Held here: a later Start lets go of the runs that have ended by then.
  const std::shared_ptr<DownloadControl> first_run = commands_.download(first);
  commands_.stop(index);
  Reply quick;
  quick.body = TestSite::generated_body(5000);
  // Replacing the reply gives the second run a quick, complete body, while the first run is still
  // stuck on the stall.
  site_.on("/stream", quick);
  const std::uint32_t second = commands_.start(index);
  ASSERT_NE(first, second);
  ASSERT_TRUE(first_run && first_run->worker().wait_finished(Clock::now() + kDeadline));
  ASSERT_TRUE(wait_ended(second));
  const ItemList::Entry done = entry(index);
  // The item belongs to the second run. The first run, ending later, must not overwrite its
  // results.
  EXPECT_EQ(done.item.thread_id, second);
  EXPECT_EQ(done.item.status, kStatusFinished);
  EXPECT_EQ(done.row.progress, "100%");
  EXPECT_TRUE(read_file(folder_ / "clip.flv") == TestSite::generated_body(5000));
}

TEST_F(DownloadThreadTest, TwoDownloadsKeepTheirRowsWhenARowAheadIsRemoved) {
  Reply slow;
  // The 300 ms delay keeps both transfers in flight when row 0 is removed.
  slow.delay = std::chrono::milliseconds(300);
  slow.generated_size = 100000;
  site_.on("/a", slow);
  slow.generated_size = 200000;
  site_.on("/b", slow);
  add(site_.http_url("cdn.pelmora.com", "/none"), 1, 34, "first");
  const std::size_t a = add(site_.https_url("cdn.pelmora.com", "/a"), 100000, 34, "second");
  const std::size_t b = add(site_.http_url("cdn.pelmora.com", "/b"), -1, 34, "third");
  const std::uint32_t run_a = commands_.start(a);
  const std::uint32_t run_b = commands_.start(b);
  // Removing the unstarted row 0 shifts both running items down by one, so a becomes 0 and b
  // becomes 1. Each run must still write to its own row.
  items_.remove_at(0);
  ASSERT_TRUE(wait_ended(run_a));
  ASSERT_TRUE(wait_ended(run_b));
  EXPECT_EQ(entry(0).item.filename, "second.flv");
  EXPECT_EQ(entry(0).row.size, FmtFileSize(100000));
  EXPECT_EQ(entry(1).item.filename, "third.flv");
  EXPECT_EQ(entry(1).row.size, FmtFileSize(200000));
  EXPECT_TRUE(read_file(folder_ / "second.flv") == TestSite::generated_body(100000));
  EXPECT_TRUE(read_file(folder_ / "third.flv") == TestSite::generated_body(200000));
  // Two runs at once must get distinct temporary names.
  EXPECT_NE(entry(0).item.filenamet, entry(1).item.filenamet);
}

TEST_F(DownloadThreadTest, ARemovedItemIsLeftAlone) {
  const Reply stall = stalled_reply();
  site_.on("/stall", stall);
  const std::size_t index = add(site_.https_url("cdn.pelmora.com", "/stall"), 1 << 20);
  // A second item, never started, keeps the list non-empty and checks that it is untouched.
  add(site_.https_url("cdn.pelmora.com", "/other"), 10, 34, "other");
  const std::uint32_t run_id = commands_.start(index);
  ASSERT_TRUE(wait_until([&] { return !site_.requests_for("/stall").empty(); }));
  commands_.stop(index);
  items_.remove_at(index);
  // Event count right after removal. The stopped thread, ending later, must add no events for the
  // removed item.
  const std::size_t events = observer_.events().size();
  ASSERT_TRUE(wait_ended(run_id));
  EXPECT_EQ(observer_.events().size(), events);
  EXPECT_EQ(entry(0).item.title, "other");
  EXPECT_EQ(entry(0).row.progress, "0%");
}

TEST_F(DownloadThreadTest, AFastDownloadNotifiesAFewTimesAndAlwaysTheEnd) {
  constexpr std::int64_t kSize = 64 * 1024 * 1024;
  Reply big;
  big.generated_size = kSize;
  site_.on("/big", big);
  const std::size_t index = add(site_.http_url("cdn.pelmora.com", "/big"), kSize);
  const ItemKey key = entry(index).key;
  const auto started = Clock::now();
  ASSERT_TRUE(wait_ended(commands_.start(index)));
  const auto elapsed = Clock::now() - started;
  std::vector<RecordingObserver::Event> rows;
  for (const auto& event : observer_.events()) {
    if (event.key == key && !event.status) {
      rows.push_back(event);
    }
  }
  // At most one row write per pacing interval, plus the first and the end state.
  const auto intervals = elapsed / RowWritePacer::kInterval;
  EXPECT_LE(static_cast<long long>(rows.size()), intervals + 4);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().texts.progress, "100%");
  // The very last event of all is the Finished status, so it follows the final 100% row write.
  const auto last = observer_.events().back();
  EXPECT_TRUE(last.status);
  EXPECT_EQ(last.code, kStatusFinished);
}

TEST(TemporaryFileTest, AnExistingFileWithTheNameIsNeverTouched) {
  const fs::path folder = fs::temp_directory_path() / ("pelmora_temp_" + RandomString("22222222"));
  fs::create_directories(folder);
  {
    std::ofstream existing(folder / "aaaaaaaa.flv");
    existing << "keep me";
  }
  // The generator hands out the names in order and then repeats the last one. The first name
  // collides with the existing file, so creation must move on to the second.
  const std::array<std::string, 2> names{"aaaaaaaa.flv", "bbbbbbbb.flv"};
  std::size_t next = 0;
  TemporaryFile file = create_temporary_file(
      folder.string(), [&] { return names[std::min(next++, names.size() - 1)]; });
  EXPECT_TRUE(file.fd);
  EXPECT_EQ(file.name, "bbbbbbbb.flv");
  EXPECT_EQ(read_file(folder / "aaaaaaaa.flv"), "keep me");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace pelmora
