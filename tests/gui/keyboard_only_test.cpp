// The window driven by the keyboard alone: every key goes to the widget that has the
// focus, as a person's keys would. Tab walks the main window's controls in reading
// order; a link is added, started, stopped, shown in Video Info and removed by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "window_fixture.h"

namespace pelmora::testing {
namespace {

class KeyboardOnlyTest : public WindowTest {
 protected:
  void SetUp() override {
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  }

  // Presses the key where a person's key goes: to the active window's focus widget,
  // or to the window itself when none of its widgets has the focus.
  static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = QApplication::activeWindow();
    ASSERT_NE(window, nullptr);
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }

  static QString focused() {
    const QWidget* widget = QApplication::focusWidget();
    return widget != nullptr ? widget->objectName() : QString();
  }

  bool state_becomes(ItemState state) {
    return process_until([&] { return !listed().empty() && listed().front().item.state == state; },
                         10000);
  }
};

TEST_F(KeyboardOnlyTest, TabWalksTheControlsInReadingOrder) {
  press(Qt::Key_L, Qt::ControlModifier);
  ASSERT_EQ(focused(), "LinkAdvLUEdit");
  QStringList walked{focused()};
  for (int i = 0; i < 30 && (walked.size() == 1 || walked.back() != walked.front()); ++i) {
    press(Qt::Key_Tab);
    walked.append(focused());
  }
  // Disabled buttons take no focus until a row is selected; the check boxes at the top
  // come just before the link box.
  const QStringList expected{
      "LinkAdvLUEdit",         "AddAdvToolButton",     "ExampleMemo",
      "DirectoryLine",         "BrowseButton",         "DownloadAdvComboBox",
      "AviAdvComboBox",        "HQCheckBox",           "NotifyCheckBox",
      "FileTagsCheckBox",      "WhenAllEndedComboBox", "KeepListCheckBox",
      "MainListView",          "ParallelSpinBox",      "SpeedLimitComboBox",
      "HomepageAdvToolButton", "UpdateAdvToolButton",  "SupportAdvToolButton",
      "HelpAdvToolButton",     "ExitAdvToolButton",    "ProxyAdvToolButton",
      "KeepAwakeCheckBox",     "AutoCheckBox",         "LinkAdvLUEdit"};
  EXPECT_EQ(walked.join(' ').toStdString(), expected.join(' ').toStdString());
}

TEST_F(KeyboardOnlyTest, AddStartStopInfoAndRemoveByKeys) {
  Page page;
  page.stream_size = 1 << 20;
  // The stream stops sending after a while, so the download runs until it is stopped.
  page.stream.stall_after = 64 * 1024;
  const std::string link = serve("keys", page);

  press(Qt::Key_L, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(link));
  press(Qt::Key_Return);
  ASSERT_TRUE(process_until([&] { return listed().size() == 1; }, 10000));
  ASSERT_EQ(focused(), "MainListView");

  press(Qt::Key_S, Qt::AltModifier);
  ASSERT_TRUE(state_becomes(ItemState::kDownloading));
  press(Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(state_becomes(ItemState::kStopped));

  press(Qt::Key_I, Qt::ControlModifier);
  QWidget* info = windows->_InfoForm.isVisible() ? &windows->_InfoForm : nullptr;
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(process_until([&] { return QApplication::activeWindow() == info; }, 5000));
  press(Qt::Key_Escape);
  ASSERT_TRUE(process_until([&] { return !info->isVisible(); }, 5000));
  ASSERT_TRUE(process_until([&] { return QApplication::activeWindow() == &form(); }, 5000));

  press(Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(process_until([&] { return listed().empty(); }, 5000));
  EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
}

}  // namespace
}  // namespace pelmora::testing
