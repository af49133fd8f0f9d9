// The session alone, with no front end but a recording one, against the local test
// site: a page added, its download started, failing with a reason, started again,
// resumed and finished, each step told through the session's events.
#include "session/download_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "recording_events.h"
#include "sample_page.h"
#include "session_stand_ins.h"
#include "temp_folder.h"
#include "test_site.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;
using testing::NoMessages;
using testing::QuietFrontEnd;
using testing::RecordingEvents;
using testing::Reply;
using Kind = RecordingEvents::Kind;

TEST(DownloadSessionTest, AddStartFailResumeAndFinishAreToldInOrder) {
  // 1 << 20 is 1048576 bytes, and 300 * 1024 is 307200 bytes, where the first GET is cut.
  constexpr std::int64_t kSize = 1 << 20;
  constexpr std::int64_t kCut = 300 * 1024;
  testing::TestSite site;
  testing::TempFolder folder;
  testing::TempFolder state;
  testing::SamplePage page;
  page.title = "Session cat";
  page.streams = {{"480p", testing::escaped(site.https_url("cdn.pelmora.com", "/v/cat.mp4"))}};
  site.on("/videos/cat", testing::html(testing::make_pelmora_page(page)));
  Reply cut;
  cut.content_type = "video/mp4";
  cut.generated_size = kSize;
  cut.headers = {{"ETag", "\"v1\""}};
  cut.reset_after = kCut;
  // whole is a copy of cut with the cut turned off, so both replies carry the same ETag and size.
  Reply whole = cut;
  whole.reset_after = -1;
  // The grab's HEAD sees the first reply's headers; the first GET is cut, the next
  // one gets the rest.
  site.on_sequence("/v/cat.mp4", {cut, whole});

  NetworkSettings network = site.network();
  // With no retries, the cut GET ends the first run as failed; the second Start is what resumes
  // the download.
  network.retries = 0;
  DownloadSession session({network, state.path(), {}, {}, {}, {}}, std::make_shared<NoMessages>());
  RecordingEvents events;
  session.set_events(&events);
  QuietFrontEnd front_end(folder.path());
  const auto deadline = [] { return Clock::now() + std::chrono::seconds(20); };

  const AddResult added = session.add(site.https_url("www.pelmora.com", "/videos/cat"), front_end);
  ASSERT_TRUE(added.accepted);
  ASSERT_NE(added.key, 0u);
  // The run id is zero because Add started nothing, so the download begins only with the explicit
  // start below.
  EXPECT_EQ(added.run_id, 0u);

  ASSERT_TRUE(session.wait_run(session.start(added.key), deadline()));
  const ItemView failed = *session.item(added.key);
  EXPECT_EQ(failed.item.state, ItemState::kFailed);
  // 307200 of 1048576 bytes is about 0.29 MB, which the reason shows rounded as 0.3 of 1.0 MB.
  EXPECT_EQ(failed.progress.reason, "incomplete (0.3 of 1.0 MB)");

  ASSERT_TRUE(session.wait_run(session.start(added.key), deadline()));
  const ItemView done = *session.item(added.key);
  EXPECT_EQ(done.item.state, ItemState::kFinished);
  EXPECT_EQ(done.item.filename, "Session cat.flv");
  EXPECT_TRUE(testing::read_file(folder.file("Session cat.flv")) ==
              testing::TestSite::generated_body(kSize));
  const auto requests = site.requests_for("/v/cat.mp4");
  // Three requests: the grab's HEAD, the cut GET, and the resuming GET, whose Range starts at
  // 307200.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "HEAD");
  EXPECT_EQ(requests[2].range, "bytes=" + std::to_string(kCut) + "-");

  // The states the events told, each once where it changed, and the ends with their rows.
  std::vector<std::pair<Kind, ItemState>> steps;
  for (const RecordingEvents::Event& event : events.events()) {
    ASSERT_EQ(event.key, added.key);
    // An event is kept unless it is a change to the same state as the last kept step, so repeated
    // progress changes collapse into one step.
    if (steps.empty() || event.kind != Kind::kChanged || steps.back().second != event.state) {
      steps.emplace_back(event.kind, event.state);
    }
  }
  const std::vector<std::pair<Kind, ItemState>> expected{
      {Kind::kAdded, ItemState::kReady},         {Kind::kChanged, ItemState::kDownloading},
      {Kind::kChanged, ItemState::kFailed},      {Kind::kEnded, ItemState::kFailed},
      {Kind::kChanged, ItemState::kDownloading}, {Kind::kChanged, ItemState::kConverting},
      {Kind::kChanged, ItemState::kFinished},    {Kind::kEnded, ItemState::kFinished},
  };
  EXPECT_EQ(steps, expected);
  const auto ends = events.of_kind(Kind::kEnded);
  ASSERT_EQ(ends.size(), 2u);
  // The size column shows 1048576 bytes as 1.05 Mb, that is, divided by 1,000,000.
  EXPECT_EQ(ends[0].row,
            (RowTexts{"Session cat", "1.05 Mb", "Failed", "incomplete (0.3 of 1.0 MB)"}));
  EXPECT_EQ(ends[1].row, (RowTexts{"Session cat", "1.05 Mb", "100%", ""}));
  // The resumed run showed where it stood before the rest arrived.
  const auto changes = events.of_kind(Kind::kChanged);
  const auto resumed = std::find_if(changes.begin(), changes.end(), [](const auto& event) {
    // 307200 of 1048576 bytes is about 29.3%, so the resumed run shows 29% before any new bytes
    // arrive.
    return event.state == ItemState::kDownloading && event.row.progress == "29%";
  });
  EXPECT_NE(resumed, changes.end());
  // events was declared after the session and is destroyed first, so it is detached here to keep
  // the session from pointing at it.
  session.set_events(nullptr);
}

class CountingMessages : public MessageSink {
 public:
  void show_error(const std::string&) override { ++shown; }
  // The counter is atomic, so increments from any thread are counted without a lock.
  std::atomic<int> shown{0};
};

TEST(DownloadSessionTest, PagesAreGrabbedAtOnceAndEachEndIsToldWithItsCause) {
  testing::TestSite site;
  testing::TempFolder state;
  // Each page is answered only once the other one was asked for: grabs made one
  // after the other would never end.
  const auto waiting_page = [&site](const std::string& title, const std::string& other) {
    testing::SamplePage page;
    page.title = title;
    page.streams = {{"480p", testing::escaped(site.https_url("cdn.pelmora.com", "/v/s.mp4"))}};
    Reply reply = testing::html(testing::make_pelmora_page(page));
    // Each page waits until the site has seen a request for the other page, so both grabs must be
    // in flight together.
    reply.after_request_for = other;
    return reply;
  };
  site.on("/videos/one", waiting_page("One", "/videos/two"));
  site.on("/videos/two", waiting_page("Two", "/videos/one"));
  Reply missing;
  missing.status = 404;
  site.on("/videos/gone", missing);
  Reply stream;
  stream.content_type = "video/mp4";
  stream.generated_size = 1000;
  site.on("/v/s.mp4", stream);

  auto messages = std::make_shared<CountingMessages>();
  DownloadSession session({site.network(), state.path(), {}, {}, {}, {}}, messages);
  std::mutex mutex;
  std::condition_variable ended;
  // ends is guarded by mutex; on_end wakes the waiter below after each grab ends.
  int ends = 0;
  const auto on_end = [&] {
    std::lock_guard lock(mutex);
    ++ends;
    ended.notify_all();
  };
  std::vector<StartedGrab> grabs;
  for (const char* name : {"one", "two", "gone"}) {
    grabs.push_back(session.grab_page(
        site.https_url("www.pelmora.com", std::string("/videos/") + name), on_end));
    ASSERT_TRUE(grabs.back().accepted);
  }
  // A second grab of /videos/one is refused as already listed, even though the first grab has not
  // yet been listed.
  const StartedGrab again = session.grab_page(site.https_url("www.pelmora.com", "/videos/one"), {});
  EXPECT_FALSE(again.accepted);
  EXPECT_EQ(again.cause, FailureCause::kAlreadyListed);
  {
    std::unique_lock lock(mutex);
    // The wait returns true only when all three on_end calls have run within 20 seconds.
    ASSERT_TRUE(
        ended.wait_until(lock, Clock::now() + std::chrono::seconds(20), [&] { return ends == 3; }));
  }

  // The last field is true here, yet the test expects list_grabbed to start no run.
  const AddChoices choices{0, state.path(), false, true};
  // The 404 grab lists nothing; its failure comes back as a server cause with the HTTP status line
  // as the reason.
  const AddResult gone = session.list_grabbed(grabs[2].key, choices);
  EXPECT_EQ(gone.key, 0u);
  EXPECT_EQ(gone.cause, FailureCause::kServer);
  EXPECT_EQ(gone.reason, "HTTP 404 Not Found");
  for (std::size_t i : {1u, 0u}) {
    const AddResult listed = session.list_grabbed(grabs[i].key, choices);
    EXPECT_EQ(listed.key, grabs[i].key);
    EXPECT_EQ(listed.run_id, 0u);  // nothing starts on its own
  }
  const std::vector<ItemView> items = session.items();
  ASSERT_EQ(items.size(), 2u);
  // Two was listed before One, yet One comes first, so the list follows the grabs' order rather
  // than the order of list_grabbed calls.
  EXPECT_EQ(items[0].item.title, "One");
  EXPECT_EQ(items[1].item.title, "Two");
  EXPECT_EQ(items[0].item.state, ItemState::kReady);
}

}  // namespace
}  // namespace pelmora
