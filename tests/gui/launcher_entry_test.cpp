// The task bar entry while downloads run: a listener on a bus of the test's own sees
// the number of running downloads and their combined progress, then the clear; and
// the combined progress of running items as a table.
#include <gtest/gtest.h>

#include <array>

#include "bus_window_fixture.h"
#include "fake_desktop_services.h"
#include "main/download_activity.h"
#include "main/launcher_entry.h"

namespace pelmora {
namespace {

using testing::LauncherListener;
using testing::process_until;

class LauncherEntryTest : public testing::BusWindowTest {
 protected:
  void SetUp() override {
    BusWindowTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    ASSERT_TRUE(listener.listen(bus.connect(QStringLiteral("dock"))));
    form().launcher_entry().set_bus(bus.connect(QStringLiteral("program")));
  }

  // Whether the latest update shows this count and progress.
  bool latest_shows(qint64 count, double progress) {
    if (listener.updates.isEmpty()) {
      return false;
    }
    const QVariantMap& latest = listener.updates.back().properties;
    return latest.value("count-visible").toBool() && latest.value("count").toLongLong() == count &&
           latest.value("progress-visible").toBool() &&
           qFuzzyCompare(latest.value("progress").toDouble(), progress);
  }

  LauncherListener listener;
};

TEST_F(LauncherEntryTest, RunningDownloadsShowTheirCountAndProgressUntilNoneRuns) {
  // Half of one stream comes, then nothing; the other stream sends nothing at all.
  testing::Reply half;
  half.stall_after = 2500;
  start_download("half", half);
  ASSERT_TRUE(process_until([&] { return latest_shows(1, 0.5); }));
  EXPECT_EQ(listener.updates.back().uri,
            "application://com.brevando.PelmoraVideoDownloader.desktop");
  EXPECT_EQ(listener.updates.back().uri, LauncherEntry::application_uri());

  start_download("none", stalled());
  // 2,500 of 10,000 bytes.
  ASSERT_TRUE(process_until([&] { return latest_shows(2, 0.25); }));

  const qsizetype before_stop = listener.updates.size();
  stop_download(0);
  stop_download(1);
  ASSERT_TRUE(process_until([&] {
    return listener.updates.size() > before_stop &&
           !listener.updates.back().properties.value("count-visible").toBool();
  }));
  const QVariantMap cleared = listener.updates.back().properties;
  EXPECT_FALSE(cleared.value("progress-visible").toBool());
  EXPECT_EQ(cleared.value("count").toLongLong(), 0);
  // Nothing runs any more, so nothing more is sent.
  const qsizetype after_clear = listener.updates.size();
  form().show_changes();
  EXPECT_FALSE(process_until([&] { return listener.updates.size() > after_clear; }, 300));
}

TEST(DownloadActivityTest, RunningItemsMakeTheCountAndTheirBytesTheProgress) {
  struct Row {
    ItemState state;
    std::int64_t size;      // from the page grab; -1 unknown
    std::int64_t total;     // announced by the stream's answer; 0 none yet
    std::int64_t received;  // -1 before the first count
  };
  struct Case {
    const char* name;
    std::array<Row, 3> rows;
    DownloadActivity activity;
  };
  constexpr Row kReady{ItemState::kReady, 1000, 0, -1};
  const std::array kCases{
      Case{"nothing runs",
           {kReady, Row{ItemState::kFinished, 1000, 1000, 1000},
            Row{ItemState::kFailed, 1000, 1000, 10}},
           {0, std::nullopt}},
      Case{"bytes of all running ones",
           {Row{ItemState::kDownloading, 1000, 0, 250},
            Row{ItemState::kDownloading, 3000, 3000, 750}, kReady},
           {2, 0.25}},
      Case{"a converting item is downloaded",
           {Row{ItemState::kConverting, 1000, 1000, 1000},
            Row{ItemState::kDownloading, 1000, 0, -1}, kReady},
           {2, 0.5}},
      Case{"unknown lengths count but make no progress",
           {Row{ItemState::kDownloading, -1, -1, 5000}, Row{ItemState::kDownloading, 1000, 0, 500},
            kReady},
           {2, 0.5}},
      Case{"no known length at all",
           {Row{ItemState::kDownloading, -1, -1, 5000}, kReady, kReady},
           {1, std::nullopt}},
      Case{"more bytes than announced stay whole",
           {Row{ItemState::kDownloading, 1000, 1000, 1500}, kReady, kReady},
           {1, 1.0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<ItemView> items;
    for (const Row& row : c.rows) {
      ItemView view;
      view.item.state = row.state;
      view.item.size = row.size;
      view.progress.total = row.total;
      view.progress.received = row.received;
      items.push_back(view);
    }
    EXPECT_EQ(download_activity(items), c.activity);
  }
}

}  // namespace
}  // namespace pelmora
