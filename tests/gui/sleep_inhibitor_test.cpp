// The sleep lock while downloads run, against a login manager and a desktop portal
// on a bus of the test's own: taken when a download starts, taken again when the
// number of downloads changes, released when the last one ends or the option is
// turned off, and never taken with the option off or without a service.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "bus_window_fixture.h"
#include "fake_desktop_services.h"
#include "main/desktop_settings.h"
#include "main/sleep_inhibitor.h"

namespace pelmora {
namespace {

using testing::child;
using testing::FakeInhibitPortal;
using testing::FakeLoginManager;
using testing::process_until;

class SleepInhibitorTest : public testing::BusWindowTest {
 protected:
  void SetUp() override {
    BusWindowTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    form().sleep_inhibitor().use(SleepInhibitor::Service::kLoginManager,
                                 bus.connect(QStringLiteral("program")));
  }

  QCheckBox* keep_awake() { return child<QCheckBox>(form(), "KeepAwakeCheckBox"); }

  FakeLoginManager login;
};

TEST_F(SleepInhibitorTest, ALockIsHeldWhileDownloadsRunAndGoesWhenTheLastEnds) {
  ASSERT_TRUE(login.serve(bus.connect(QStringLiteral("login"))));
  EXPECT_TRUE(keep_awake()->isChecked());
  EXPECT_EQ(keep_awake()->text(), "Keep the co&mputer awake while downloading");

  // A download that ends by itself: its stream comes in four slow blocks.
  testing::Reply slow;
  slow.block_bytes = 1250;
  slow.block_pause = std::chrono::milliseconds(300);
  start_download("slow", slow);
  ASSERT_TRUE(process_until([&] { return login.taken.size() == 1; }));
  const FakeLoginManager::Lock& first = login.taken[0];
  EXPECT_EQ(first.what, "sleep");
  EXPECT_EQ(first.who, "Pelmora Video Downloader");
  EXPECT_EQ(first.why, "Downloading 1 video");
  EXPECT_EQ(first.mode, "block");
  EXPECT_FALSE(login.released(0));
  ASSERT_TRUE(process_until([&] { return item(0).status() == kStatusFinished; }));
  ASSERT_TRUE(process_until([&] { return login.released(0); }));

  // Two at once: the lock is taken again with the new number before the old one goes.
  start_download("one", stalled());
  ASSERT_TRUE(process_until([&] { return login.taken.size() == 2; }));
  EXPECT_EQ(login.taken[1].why, "Downloading 1 video");
  start_download("two", stalled());
  ASSERT_TRUE(process_until([&] { return login.taken.size() == 3 && login.released(1); }));
  EXPECT_EQ(login.taken[2].why, "Downloading 2 videos");
  EXPECT_EQ(login.held(), 1);

  stop_download(1);
  ASSERT_TRUE(process_until([&] { return login.taken.size() == 4 && login.released(2); }));
  EXPECT_EQ(login.taken[3].why, "Downloading 1 video");
  stop_download(2);
  ASSERT_TRUE(process_until([&] { return login.held() == 0; }));
  EXPECT_FALSE(form().sleep_inhibitor().holding());
  EXPECT_EQ(login.taken.size(), 4);
}

TEST_F(SleepInhibitorTest, TheOptionOffTakesNoLockAndTurnsOneOffAtOnce) {
  ASSERT_TRUE(login.serve(bus.connect(QStringLiteral("login"))));
  keep_awake()->click();
  EXPECT_FALSE(form().desktop_settings().keep_awake_enabled());
  start_download("one", stalled());
  ASSERT_TRUE(process_until([&] { return item(0).state == ItemState::kDownloading; }));
  form().show_changes();
  EXPECT_FALSE(process_until([&] { return !login.taken.isEmpty(); }, 500));

  // Turned on while a download runs, the lock is taken; turned off, it goes.
  keep_awake()->click();
  ASSERT_TRUE(process_until([&] { return login.taken.size() == 1; }));
  EXPECT_EQ(login.taken[0].why, "Downloading 1 video");
  ASSERT_TRUE(process_until([&] { return form().sleep_inhibitor().holding(); }));
  keep_awake()->click();
  ASSERT_TRUE(process_until([&] { return login.released(0); }));
  stop_download(0);
}

TEST_F(SleepInhibitorTest, WithoutALoginManagerDownloadsRunAsAlways) {
  // Nobody serves the login manager on this bus: the download runs and ends, no error
  // is shown, and the next start asks again.
  start_download("unheard");
  ASSERT_TRUE(process_until([&] { return item(0).status() == kStatusFinished; }));
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  EXPECT_FALSE(form().sleep_inhibitor().holding());

  ASSERT_TRUE(login.serve(bus.connect(QStringLiteral("login"))));
  start_download("heard", stalled());
  ASSERT_TRUE(process_until([&] { return form().sleep_inhibitor().holding(); }));
  stop_download(1);
  ASSERT_TRUE(process_until([&] { return login.released(0); }));
}

TEST_F(SleepInhibitorTest, InsideASandboxThePortalHoldsTheLock) {
  FakeInhibitPortal portal;
  ASSERT_TRUE(portal.serve(bus.connect(QStringLiteral("portal"))));
  form().sleep_inhibitor().use(SleepInhibitor::Service::kPortal,
                               bus.connect(QStringLiteral("sandboxed")));
  start_download("one", stalled());
  ASSERT_TRUE(process_until([&] { return portal.taken.size() == 1; }));
  // 4 asks the portal to keep the computer from suspending.
  EXPECT_EQ(portal.taken[0].flags, 4u);
  EXPECT_EQ(portal.taken[0].options.value("reason").toString(), "Downloading 1 video");
  ASSERT_TRUE(process_until([&] { return form().sleep_inhibitor().holding(); }));
  EXPECT_EQ(portal.held(), 1);
  stop_download(0);
  ASSERT_TRUE(process_until([&] { return portal.held() == 0; }));
}

}  // namespace
}  // namespace pelmora
