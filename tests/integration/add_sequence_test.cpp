// The Add command as both front ends run it, with a recording front end in place of
// the window's wait dialog: the order of the hooks, a Stop during the wait, a refused
// link, and autostart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sample_page.h"
#include "session/download_session.h"
#include "temp_folder.h"
#include "test_site.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;
using testing::Reply;

// Each call gives a fresh 20-second deadline on the steady clock, so every wait in a case gets its
// own full allowance.
auto deadline() {
  return Clock::now() + std::chrono::seconds(20);
}

// The mutex guards the list, so show_error appends and messages() copies under the same lock.
class RecordingSink : public MessageSink {
 public:
  void show_error(const std::string& text) override {
    std::lock_guard lock(mutex_);
    messages_.push_back(text);
  }
  std::vector<std::string> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
};

// Records the hooks in the order they ran, and what the list held at each.
class RecordingFrontEnd : public AddFrontEnd {
 public:
  // Holds a reference to the session, so the session must outlive it; in the test below the
  // session is declared first and so is destroyed last.
  RecordingFrontEnd(const DownloadSession& session, AddChoices choices, bool stop)
      : session_(session), choices_(std::move(choices)), stop_(stop) {}

  // When stop_ is set, stop() is called before the wait, so the two checks then show that a
  // stopped grab still ends within the deadline and counts as done.
  void wait_for_grab(const PageGrab& grab) override {
    calls.push_back("wait for the grab");
    if (stop_) {
      grab.stop();
    }
    EXPECT_TRUE(grab.wait_ended(deadline()));
    EXPECT_TRUE(grab.done());
  }
  AddChoices choices() override {
    calls.push_back("choices");
    return choices_;
  }
  // The row is looked up in the session's list as it stands when the hook runs. If the key is
  // missing, ASSERT_NE returns from the hook without recording, so the comparison of calls fails
  // too.
  void row_added(ItemKey key) override {
    const std::vector<ItemView> listed = session_.items();
    const auto row = std::find_if(listed.begin(), listed.end(),
                                  [key](const ItemView& view) { return view.key == key; });
    ASSERT_NE(row, listed.end());
    calls.push_back("row " + std::to_string(row - listed.begin()) + ", status " +
                    std::to_string(row->item.status()));
  }

  std::vector<std::string> calls;

 private:
  const DownloadSession& session_;
  AddChoices choices_;
  bool stop_;
};

// Each case gets its own sink and session, so the list size and message count start from zero,
// while the site and the save folder are shared by all four cases.
TEST(AddSequenceTest, RunsTheHooksInOrderAndStartsOnlyWhatAutostartAsksFor) {
  testing::TestSite site;
  testing::TempFolder folder;
  testing::SamplePage sample;
  sample.streams = {{"480p", testing::escaped(site.http_url("cdn.pelmora.com", "/v/1.mp4"))}};
  site.on("/videos/good", testing::html(testing::make_pelmora_page(sample)));
  Reply stream;
  stream.content_type = "video/mp4";
  stream.generated_size = 2000;
  site.on("/v/1.mp4", stream);
  // An empty page that stalls, so its grab never ends by itself; only the Stop in the "stop during
  // the wait" case ends it.
  Reply stalled = testing::html("");
  stalled.stall = true;
  site.on("/videos/stalled", stalled);

  struct Case {
    const char* name;
    const char* host;
    const char* path;
    bool autostart;
    bool stop;
    bool accepted;
    std::vector<std::string> calls;
    bool listed;
  };
  // The refused link names a host other than the site's page host, so no hook runs, nothing is
  // listed, and the sink gets exactly one message.
  const std::array cases{
      Case{"autostart",
           "www.pelmora.com",
           "/videos/good",
           true,
           false,
           true,
           {"wait for the grab", "choices", "row 0, status 1"},
           true},
      Case{"no autostart",
           "www.pelmora.com",
           "/videos/good",
           false,
           false,
           true,
           {"wait for the grab", "choices", "row 0, status 1"},
           true},
      Case{"stop during the wait",
           "www.pelmora.com",
           "/videos/stalled",
           true,
           true,
           true,
           {"wait for the grab", "choices"},
           false},
      Case{"refused link", "www.example.com", "/videos/good", true, false, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sink = std::make_shared<RecordingSink>();
    DownloadSession session({{}, {}, {}, site.clients(), {}, {}}, sink);
    // Only the last field differs between cases; it carries the case's autostart flag.
    AddChoices choices{0, folder.path(), false, c.autostart};
    RecordingFrontEnd front_end(session, choices, c.stop);

    const AddResult added = session.add(site.http_url(c.host, c.path), front_end);

    EXPECT_EQ(added.accepted, c.accepted);
    EXPECT_EQ(front_end.calls, c.calls);
    // A nonzero key means the item was listed, and a nonzero run id means it was also started;
    // autostart alone never starts an item that was not listed.
    EXPECT_EQ(added.key != 0, c.listed);
    EXPECT_EQ(session.items().size(), c.listed ? 1u : 0u);
    EXPECT_EQ(added.run_id != 0, c.listed && c.autostart);
    // The started item carries its run id in thread_id, and wait_all lets the download end before
    // its status is checked.
    if (added.run_id != 0) {
      EXPECT_EQ(session.item(added.key)->item.thread_id, added.run_id);
      ASSERT_TRUE(session.wait_all(deadline()));
      EXPECT_EQ(session.item(added.key)->item.status(), kStatusFinished);
    } else if (c.listed) {
      EXPECT_EQ(session.item(added.key)->item.status(), kStatusReady);
    }
    // Only the refused link has its message; the stopped grab says nothing.
    EXPECT_EQ(sink->messages().size(), c.accepted ? 0u : 1u);
  }
}

}  // namespace
}  // namespace pelmora
