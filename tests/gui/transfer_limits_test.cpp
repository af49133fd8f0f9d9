// The window's "Downloads at once" and "Speed limit" controls: each change reaches the
// session at once and is stored, a speed the list cannot read changes nothing, the
// status line shows a speed limit while one holds, the next run starts with the stored
// limits, and the queue follows the control while downloads run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <optional>

#include "window_fixture.h"

namespace pelmora {
namespace {

using testing::child;
using testing::process_until;

constexpr std::int64_t kMiB = 1024 * 1024;

class TransferLimitsTest : public testing::WindowTest {
 protected:
  QSpinBox* parallel() { return child<QSpinBox>(form(), "ParallelSpinBox"); }
  QComboBox* speed() { return child<QComboBox>(form(), "SpeedLimitComboBox"); }
  QLabel* status() { return child<QLabel>(form(), "StatusLabel"); }

  std::optional<QString> stored(const SettingKey& setting) {
    const std::optional<SettingsReader> reader =
        store.open_key(QString::fromLatin1(kDesktopSettingsKey));
    const QString text = reader ? reader->read_text(setting) : QString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
  }

  void choose_speed(const QString& text) {
    const int position = speed()->findText(text);
    ASSERT_GE(position, 0) << text.toStdString();
    speed()->setCurrentIndex(position);
    emit speed()->activated(position);
  }
  void type_speed(const QString& text) {
    speed()->setEditText(text);
    QTest::keyClick(speed()->lineEdit(), Qt::Key_Return);
  }

  // Selects the row and presses the button.
  void press(const char* button, int row) {
    child<QTableView>(form(), "MainListView")->selectRow(row);
    tool_button(button)->click();
  }

  // GET requests of a stream path.
  std::size_t gets_of(const std::string& path) {
    const std::vector<testing::RecordedRequest> requests = site.requests();
    return static_cast<std::size_t>(std::count_if(
        requests.begin(), requests.end(),
        [&](const auto& request) { return request.method == "GET" && request.path == path; }));
  }

  QString sep() { return QString(QChar::fromLatin1(form().session().decimal_separator())); }
};

TEST_F(TransferLimitsTest, ChangesApplyAtOnceAreStoredAndHoldInTheNextRun) {
  EXPECT_EQ(parallel()->text(), "No limit");
  EXPECT_EQ(speed()->currentText(), "No limit");
  EXPECT_FALSE(status()->isVisibleTo(&form()));

  parallel()->setValue(2);
  EXPECT_EQ(form().session().parallel_limit(), 2);
  EXPECT_EQ(stored(setting::kParallel), "2");
  // An emptied box is no limit, as 0 is.
  parallel()->setFocus();
  QTest::keyClick(parallel(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(parallel(), Qt::Key_Backspace);
  QTest::keyClick(parallel(), Qt::Key_Return);
  EXPECT_EQ(parallel()->value(), 0);
  EXPECT_EQ(form().session().parallel_limit(), 0);
  EXPECT_EQ(stored(setting::kParallel), std::nullopt);

  choose_speed("1 MiB/s");
  EXPECT_EQ(form().session().rate_limit(), kMiB);
  EXPECT_EQ(stored(setting::kRateLimit), "1048576");
  EXPECT_TRUE(status()->isVisibleTo(&form()));
  EXPECT_EQ(status()->text(), "Speed limit: 1 MiB/s");

  // Typed speeds, as the list shows them or as the command line takes them.
  struct Case {
    const char* typed;
    std::int64_t bytes;
    QString shown;
  };
  const Case cases[] = {
      {"300k", 300 * 1024, "300 KiB/s"},
      {"1.5 MiB/s", 3 * kMiB / 2, "1" + sep() + "5 MiB/s"},
      {" 1,25M ", 5 * kMiB / 4, "1" + sep() + "25 MiB/s"},
      {"2500", 2500, "2" + sep() + "44 KiB/s"},
      {"5 MiB/s", 5 * kMiB, "5 MiB/s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    type_speed(c.typed);
    EXPECT_EQ(form().session().rate_limit(), c.bytes);
    EXPECT_EQ(stored(setting::kRateLimit), QString::number(c.bytes));
    EXPECT_EQ(speed()->currentText(), c.shown);
    EXPECT_EQ(status()->text(), "Speed limit: " + c.shown);
  }

  // A text that names no speed changes nothing and says why.
  for (const char* typed : {"fast", "1T", "-1M", "0.5"}) {
    SCOPED_TRACE(typed);
    type_speed(typed);
    EXPECT_EQ(form().session().rate_limit(), 5 * kMiB);
    EXPECT_EQ(speed()->currentText(), "5 MiB/s");
    EXPECT_TRUE(status()->text().startsWith(QStringLiteral("\"%1\" is no speed").arg(typed)))
        << status()->text().toStdString();
  }

  choose_speed("No limit");
  EXPECT_EQ(form().session().rate_limit(), 0);
  EXPECT_EQ(stored(setting::kRateLimit), std::nullopt);
  EXPECT_FALSE(status()->isVisibleTo(&form()));

  // The next run starts with the stored limits.
  parallel()->setValue(3);
  choose_speed("512 KiB/s");
  windows.reset();
  windows = std::make_unique<ApplicationWindows>(store, secrets);
  EXPECT_EQ(form().session().parallel_limit(), 3);
  EXPECT_EQ(form().session().rate_limit(), 512 * 1024);
  EXPECT_EQ(parallel()->value(), 3);
  EXPECT_EQ(speed()->currentText(), "512 KiB/s");
  EXPECT_EQ(status()->text(), "Speed limit: 512 KiB/s");
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

TEST_F(TransferLimitsTest, TheQueueFollowsTheControlWhileDownloadsRun) {
  parallel()->setValue(1);
  Page running;
  running.title = "Running clip";
  running.stream.stall_after = 2000;
  add(serve("running", running));
  Page second;
  second.title = "Second clip";
  add(serve("second", second));
  Page third;
  third.title = "Third clip";
  add(serve("third", third));
  ASSERT_EQ(listed().size(), 3u);

  press("StartAdvToolButton", 0);
  ASSERT_TRUE(process_until([&] { return cell(0, ItemListModel::kProgress) == "40%"; }));
  press("StartAdvToolButton", 1);
  press("StartAdvToolButton", 2);
  ASSERT_TRUE(process_until([&] {
    return cell(1, ItemListModel::kProgress) == "Queued" &&
           cell(2, ItemListModel::kProgress) == "Queued";
  }));
  // A queued item can be stopped as a running one can; Stop takes it out of the queue.
  EXPECT_EQ(item(2).status(), kStatusDownloading);
  press("StopAdvToolButton", 2);
  ASSERT_TRUE(process_until([&] { return item(2).state == ItemState::kStopped; }));

  // A higher limit starts the next queued item at once; the stopped one stays stopped.
  parallel()->setValue(2);
  ASSERT_TRUE(process_until([&] { return item(1).state == ItemState::kFinished; }));
  EXPECT_EQ(item(0).state, ItemState::kDownloading);
  EXPECT_EQ(item(2).state, ItemState::kStopped);
  EXPECT_EQ(gets_of("/v/third.mp4"), 0u);

  // A lower limit stops nothing, and holds the next Start back.
  parallel()->setValue(1);
  EXPECT_EQ(item(0).state, ItemState::kDownloading);
  press("StartAdvToolButton", 2);
  ASSERT_TRUE(process_until([&] { return cell(2, ItemListModel::kProgress) == "Queued"; }));
  EXPECT_EQ(item(0).state, ItemState::kDownloading);
  press("StopAdvToolButton", 0);
  ASSERT_TRUE(process_until([&] { return item(2).state == ItemState::kFinished; }));
  EXPECT_EQ(item(0).state, ItemState::kStopped);
  EXPECT_EQ(testing::read_file(folder.file(item(2).filename)),
            testing::TestSite::generated_body(5000));
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

}  // namespace
}  // namespace pelmora
