// What happens when all downloads have ended, against a login manager on a bus of the
// test's own: the choice is stored; suspend and power off first show a notice that
// counts down, Cancel or a new download keeps the computer on, and the end of the
// countdown or "now" asks the login manager once, without a password prompt; a missing
// or refusing login manager is told plainly; quit ends the program; a stopped download
// does nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <optional>

#include "bus_window_fixture.h"
#include "fake_desktop_services.h"
#include "main/desktop_settings.h"
#include "main/power_countdown.h"
#include "main/power_request.h"
#include "main/when_all_ended.h"

namespace pelmora {
namespace {

using testing::child;
using testing::FakeLoginManager;
using testing::process_until;
using namespace std::chrono_literals;

class WhenAllEndedTest : public testing::BusWindowTest {
 protected:
  void SetUp() override {
    BusWindowTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    form().all_ended_action().use(bus.connect(QStringLiteral("program")));
  }

  QComboBox* list() { return child<QComboBox>(form(), "WhenAllEndedComboBox"); }

  // Chooses as the user does.
  void choose(WhenAllEnded choice) {
    const int position = static_cast<int>(choice);
    list()->setCurrentIndex(position);
    emit list()->activated(position);
  }

  PowerCountdown* countdown() { return form().all_ended_action().countdown(); }

  void press(const char* button) { child<QPushButton>(*countdown(), button)->click(); }

  // Starts a download that finishes by itself and waits until the notice shows.
  void finish_download(const std::string& name) {
    start_download(name);
    ASSERT_TRUE(process_until([&] { return countdown() != nullptr; }));
    EXPECT_TRUE(countdown()->isVisible());
  }

  std::optional<QString> stored() const {
    const QString key = QString::fromLatin1(kDesktopSettingsKey);
    if (!store.key_exists(key)) {
      return std::nullopt;
    }
    const QVariant value =
        QSettings(store.file_of(key), QSettings::IniFormat).value(QStringLiteral("whenallended"));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
  }

  FakeLoginManager login;
};

TEST_F(WhenAllEndedTest, TheChoiceIsStoredAndDoingNothingIsTheDefault) {
  EXPECT_EQ(list()->currentText(), "Do nothing");
  EXPECT_EQ(when_all_ended_captions(),
            QStringList({"Do nothing", "Quit the program", "Suspend", "Power off"}));
  start_download("plain");
  ASSERT_TRUE(process_until([&] { return item(0).status() == kStatusFinished; }));
  form().show_changes();
  EXPECT_EQ(countdown(), nullptr);

  choose(WhenAllEnded::kSuspend);
  EXPECT_EQ(stored(), "2");
  ApplicationWindows again(store, secrets);
  again._mainForm.FormActivate();
  EXPECT_EQ(again._mainForm.desktop_settings().when_all_ended(), WhenAllEnded::kSuspend);
  choose(WhenAllEnded::kNothing);
  EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(WhenAllEndedTest, SuspendCountsDownAndOnlyARunOutAsksTheLoginManager) {
  ASSERT_TRUE(login.serve(bus.connect(QStringLiteral("login"))));
  choose(WhenAllEnded::kSuspend);

  // A download started while the notice counts down closes it; stopping that download
  // is the user's doing and shows no new notice.
  finish_download("one");
  EXPECT_EQ(child<QLabel>(*countdown(), "CountdownLabel")->text(),
            "All downloads have ended. The computer will suspend in 30 seconds.");
  start_download("two", stalled());
  ASSERT_TRUE(process_until([&] { return countdown() == nullptr; }));
  stop_download(1);
  ASSERT_TRUE(process_until([&] { return item(1).state == ItemState::kStopped; }));
  EXPECT_FALSE(process_until([&] { return countdown() != nullptr; }, 500));

  // A second of the countdown lasts 20 ms from here: 30 of them are over in 600 ms.
  form().all_ended_action().set_second(20ms);
  finish_download("three");
  EXPECT_TRUE(child<QLabel>(*countdown(), "CountdownLabel")
                  ->text()
                  .contains(QRegularExpression("suspend in \\d+ seconds?\\.$")));
  press("CancelButton");
  EXPECT_FALSE(process_until([&] { return !login.power_calls.isEmpty(); }, 1500));

  finish_download("four");
  ASSERT_TRUE(process_until([&] { return !login.power_calls.isEmpty(); }));
  EXPECT_EQ(login.power_calls[0].method, "Suspend");
  EXPECT_FALSE(login.power_calls[0].interactive);
  EXPECT_FALSE(process_until([&] { return login.power_calls.size() > 1; }, 500));
  EXPECT_EQ(countdown(), nullptr);
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

TEST_F(WhenAllEndedTest, AMissingOrRefusingLoginManagerIsToldAndChangesNothing) {
  // Nobody serves the login manager: "now" asks at once and the answer is told.
  choose(WhenAllEnded::kPowerOff);
  finish_download("one");
  EXPECT_EQ(child<QLabel>(*countdown(), "CountdownLabel")->text(),
            "All downloads have ended. The computer will power off in 30 seconds.");
  EXPECT_EQ(child<QPushButton>(*countdown(), "NowButton")->text(), "Power off now");
  press("NowButton");
  ASSERT_TRUE(process_until([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, QStringList{"The computer was not powered off: no login manager answered."});

  login.refusal = QStringLiteral("Interactive authentication required.");
  ASSERT_TRUE(login.serve(bus.connect(QStringLiteral("login"))));
  choose(WhenAllEnded::kSuspend);
  finish_download("two");
  press("NowButton");
  ASSERT_TRUE(process_until([&] { return shown.size() == 2; }));
  EXPECT_EQ(shown[1],
            "The computer was not suspended: the login manager refused (Interactive "
            "authentication required.).");
  EXPECT_EQ(login.power_calls.size(), 1);
}

// Without any system bus (none was ever connected, or nobody listens at its address)
// suspend and power off are told as where no login manager answers.
TEST(PowerRequestTest, NoBusAtAllIsToldAsNoLoginManagerAnswering) {
  const QDBusConnection never(QStringLiteral("pelmora-never-connected"));
  const QDBusConnection nobody = QDBusConnection::connectToBus(
      QStringLiteral("unix:path=/nonexistent/pelmora/bus"), QStringLiteral("pelmora-nobody"));
  struct Case {
    PowerAction action;
    const char* told;
  };
  const Case cases[] = {
      {PowerAction::kSuspend, "The computer was not suspended: no login manager answered."},
      {PowerAction::kPowerOff, "The computer was not powered off: no login manager answered."},
  };
  for (const QDBusConnection& bus : {never, nobody}) {
    ASSERT_FALSE(bus.isConnected());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.told);
      PowerRequest request;
      request.use(bus);
      QStringList told;
      QObject::connect(&request, &PowerRequest::refused,
                       [&told](const QString& text) { told.append(text); });

      request.request(c.action);

      ASSERT_TRUE(process_until([&] { return !told.isEmpty(); }));
      EXPECT_EQ(told, QStringList{QString::fromLatin1(c.told)});
    }
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("pelmora-nobody"));
}

TEST_F(WhenAllEndedTest, QuitEndsTheProgramWhenTheLastDownloadFinishes) {
  choose(WhenAllEnded::kQuit);
  // The program's event loop runs until the window ends it as the download finishes.
  testing::Reply slow;
  slow.block_bytes = 1000;
  slow.block_pause = 200ms;
  start_download("slow", slow);
  QTimer give_up;
  give_up.setSingleShot(true);
  QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  give_up.start(20000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_EQ(item(0).status(), kStatusFinished);
}

}  // namespace
}  // namespace pelmora
