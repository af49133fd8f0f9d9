// Closing the window and the Exit button: the program ends as soon as its workers
// have, at once when nothing runs, and a stalled grab is aborted, not waited for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <optional>

#include "window_fixture.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;
using testing::child;
using testing::process_until;

class WindowCloseTest : public testing::WindowTest {
 protected:
  // Runs the application's event loop as the program does, with `first` as its first
  // event, until the window ends it; returns when the loop ended. A loop that runs
  // into the deadline fails the test.
  Clock::time_point run_program(const std::function<void()>& first) {
    QTimer::singleShot(0, first);
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    give_up.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    return Clock::now();
  }
};

TEST_F(WindowCloseTest, WithNothingRunningCloseAndExitEndTheProgramAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> end;
    std::chrono::milliseconds workers_time;
  };
  const Case cases[] = {
      {"close", [this] { form().close(); }, T_mainForm::kCloseWait},
      {"Exit", [this] { tool_button("ExitAdvToolButton")->click(); }, T_mainForm::kExitWait},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form().show();
    const Clock::time_point started = Clock::now();
    // The loop ends before the time the window gives its workers has run out: with no
    // worker to wait for, it does not sit out that time.
    EXPECT_LT(run_program(c.end), started + c.workers_time);
  }
}

TEST_F(WindowCloseTest, ClosingDuringAStalledGrabAbortsItAndEndsPromptly) {
  Page page;
  page.page_stalls = true;
  const std::string link = serve("stalled", page);
  form().show();

  std::optional<Clock::time_point> closed;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (windows->_waitForm.isVisible() && !site.requests_for("/videos/stalled").empty()) {
      closer.stop();
      closed = Clock::now();
      form().close();
    }
  });
  closer.start(10);
  const Clock::time_point ended = run_program([&] { add(link); });

  ASSERT_TRUE(closed.has_value());
  // The stall lasts until the client leaves, so a grab that was not aborted would still
  // run when the window's time for its workers ran out and the loop ended.
  EXPECT_LT(ended, *closed + T_mainForm::kCloseWait);
  EXPECT_TRUE(form().session().wait_all(std::chrono::steady_clock::now()));
  EXPECT_EQ(listed().size(), 0u);
  EXPECT_TRUE(process_until([&] { return site.stalls_closed_by_client("/videos/stalled") == 1; }));
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

}  // namespace
}  // namespace pelmora
