// Desktop notifications of ended downloads, checked against a notification service
// on a session bus of the test's own; skipped where no dbus-daemon can start.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QTableView>

#include "main/desktop_notifier.h"
#include "main/desktop_settings.h"
#include "main/end_notice.h"
#include "session_bus.h"
#include "window_fixture.h"

namespace pelmora {
namespace {

using testing::child;
using testing::FakeNotifications;
using testing::process_until;
using testing::TestSessionBus;

class NotificationsTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    if (!bus.running()) {
      GTEST_SKIP() << "no dbus-daemon could start a session bus here";
    }
    form().notifier().set_bus(bus.connect(QStringLiteral("program")));
  }

  // Starts the notification service on the bus.
  void serve() { ASSERT_TRUE(service.serve(bus.connect(QStringLiteral("service")))); }

  // Adds a page whose stream the site sends as given and starts its download.
  void download(const std::string& name, testing::Reply stream = {}) {
    Page page;
    page.title = "Clip " + name;
    page.stream = stream;
    add(serve(name, page));
    ASSERT_EQ(listed().size(), 1u);
    tool_button("StartAdvToolButton")->click();
  }
  using WindowTest::serve;

  TestSessionBus bus;
  FakeNotifications service;
};

TEST_F(NotificationsTest, FinishedAndFailedDownloadsSaySoAndAClickShowsTheWindow) {
  serve();
  download("ok");
  ASSERT_TRUE(process_until([&] { return service.shown.size() == 1; }));
  const FakeNotifications::Shown& finished = service.shown[0];
  EXPECT_EQ(finished.summary, "Download finished");
  EXPECT_EQ(finished.body, "Clip ok");
  EXPECT_EQ(finished.app_name, "Pelmora Video Downloader");
  EXPECT_EQ(finished.app_icon, PELMORA_APP_ID);
  EXPECT_EQ(finished.hints.value("desktop-entry").toString(), PELMORA_APP_ID);
  EXPECT_EQ(finished.hints.value("category").toString(), "transfer.complete");
  EXPECT_TRUE(finished.actions.contains("default"));
  EXPECT_EQ(item(0).status(), kStatusFinished);

  // The user had put the window away; a click on the notification brings it back.
  form().showMinimized();
  service.click(finished.id);
  ASSERT_TRUE(process_until([&] { return form().isVisible() && !form().isMinimized(); }));

  ASSERT_TRUE(process_until([&] { return tool_button("RemoveAdvToolButton")->isEnabled(); }));
  tool_button("RemoveAdvToolButton")->click();
  // A status that is not worth a retry, so the failure comes at once.
  testing::Reply broken;
  broken.status = 404;
  download("broken", broken);
  ASSERT_TRUE(process_until([&] { return service.shown.size() == 2; }));
  EXPECT_EQ(service.shown[1].summary, "Download failed");
  EXPECT_EQ(service.shown[1].body, "Clip broken\nHTTP 404 Not Found");
  EXPECT_EQ(service.shown[1].hints.value("category").toString(), "transfer.error");
}

TEST_F(NotificationsTest, TitlesAreShownAsTextAndOtherClicksAreNotOurs) {
  serve();
  QSignalSpy activated(&form().notifier(), &DesktopNotifier::activated);
  form().notifier().notify("Download finished", "<b>Tom & Jerry</b>", "transfer.complete");
  ASSERT_TRUE(process_until([&] { return service.shown.size() == 1; }));
  // A service that renders markup shows the characters, not bold text.
  EXPECT_EQ(service.shown[0].body, "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;");

  // Another program's notification, and another action of ours, do not raise the window.
  service.click(service.shown[0].id + 100);
  service.click(service.shown[0].id, "Show-something-else");
  service.click(service.shown[0].id);
  ASSERT_TRUE(process_until([&] { return activated.size() == 1; }));
  EXPECT_FALSE(process_until([&] { return activated.size() > 1; }, 300));
}

TEST(EndNoticeTest, TheTitleLosesItsControlCharacters) {
  ItemView view;
  view.item.title = "Clip\x1b]0;owned\x07 \x1b[2Jok\x01";
  EXPECT_EQ(end_notice(view, false).body, "Clip ok");
}

TEST_F(NotificationsTest, TurnedOffOrWithoutAServiceNothingIsShown) {
  // No service on the bus: the download ends as always, and nothing waits for one.
  download("unheard");
  ASSERT_TRUE(process_until([&] { return item(0).status() == kStatusFinished; }));
  // The buttons follow the status on the window's next refresh.
  ASSERT_TRUE(process_until([&] { return tool_button("RemoveAdvToolButton")->isEnabled(); }));
  tool_button("RemoveAdvToolButton")->click();

  serve();
  child<QCheckBox>(form(), "NotifyCheckBox")->click();
  EXPECT_FALSE(form().desktop_settings().notifications_enabled());
  download("quiet");
  ASSERT_TRUE(process_until([&] { return item(0).status() == kStatusFinished; }));
  EXPECT_FALSE(process_until([&] { return !service.shown.isEmpty(); }, 500));
}

}  // namespace
}  // namespace pelmora
