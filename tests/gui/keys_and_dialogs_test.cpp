// The window from the keyboard and its dialogs: Escape closes the info and proxy
// windows, Ctrl+Q quits, Tab leaves the list, error boxes of an Add show above the
// wait dialog, the proxy window belongs to the main window, and opening what nothing
// can open says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "main/desktop_actions.h"
#include "main/error_box.h"
#include "main/info_form.h"
#include "main/proxy_form.h"
#include "main/wait_form.h"
#include "window_fixture.h"

namespace pelmora {
namespace {

using testing::child;
using testing::process_until;

class KeysAndDialogsTest : public testing::WindowTest {
 protected:
  // Shows the main window and waits until it is the active one.
  void activate() {
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  }
};

TEST_F(KeysAndDialogsTest, EscapeClosesTheInfoAndProxyWindows) {
  T_InfoForm& info = windows->_InfoForm;
  info.show();
  // The key reaches a child first, as it does for the user, and passes up to the window.
  QTest::keyClick(info.Link2, Qt::Key_Escape);
  EXPECT_FALSE(info.isVisible());

  T_proxyForm& proxy = windows->_proxyForm;
  proxy.show();
  QTest::keyClick(proxy.findChild<QLineEdit*>("ServerAdvLUEdit"), Qt::Key_Escape);
  EXPECT_FALSE(proxy.isVisible());
}

TEST_F(KeysAndDialogsTest, TheProxyWindowBelongsToTheMainWindow) {
  activate();
  T_proxyForm& proxy = windows->_proxyForm;
  EXPECT_EQ(proxy.windowTitle(), "Proxy Settings");
  EXPECT_EQ(proxy.parentWidget(), &form());
  EXPECT_TRUE(proxy.isWindow());

  form().move(120, 80);
  tool_button("ProxyAdvToolButton")->click();
  ASSERT_TRUE(proxy.isVisible());
  EXPECT_LE((proxy.geometry().center() - form().geometry().center()).manhattanLength(), 1);

  auto* close = proxy.findChild<QPushButton*>("CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), "Close");
  EXPECT_TRUE(proxy.rect().contains(close->geometry()));
  close->click();
  EXPECT_FALSE(proxy.isVisible());
}

TEST_F(KeysAndDialogsTest, TabLeavesTheList) {
  activate();
  QTableView* list = child<QTableView>(form(), "MainListView");
  list->setFocus();
  ASSERT_TRUE(list->hasFocus());
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_FALSE(list->hasFocus());
}

TEST_F(KeysAndDialogsTest, ControlQQuits) {
  // Quitting ends the application's event loop for good, so it runs in a child
  // process of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        activate();
        QTableView* list = child<QTableView>(form(), "MainListView");
        QTimer::singleShot(0, [list] { QTest::keyClick(list, Qt::Key_Q, Qt::ControlModifier); });
        QTimer::singleShot(20000, [] { std::_Exit(2); });
        std::_Exit(QApplication::exec() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(KeysAndDialogsTest, AnErrorBoxDuringAnAddShowsAboveTheWaitDialog) {
  T_waitForm& wait = windows->_waitForm;
  EXPECT_EQ(box_owner(&form()), &form());
  wait.show();
  EXPECT_EQ(box_owner(&form()), &wait);

  // The real box: it opens owned by the wait dialog and closes with OK.
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      owner = box->parentWidget();
      box->accept();
    }
  });
  show_error_message(&form(), QStringLiteral("Error1"));
  EXPECT_EQ(owner, &wait);
  wait.hide();
}

TEST_F(KeysAndDialogsTest, OpeningWhatNoProgramOpensSaysSo) {
  // The offscreen platform has no desktop to open anything with.
  TItem done;
  done.server = 34;
  done.link = "https://www.pelmora.com/videos/done";
  done.title = "done";
  done.filename = "done.flv";
  done.saveto = folder.path();
  done.state = ItemState::kFinished;
  list_item(done);
  // Each box names what could not be opened.
  const QString folder_path = QString::fromStdString(folder.path());
  const std::pair<const char*, QString> kCases[] = {
      {"PlayAdvToolButton", "No program was found to open the file\n" + folder_path + "/done.flv"},
      {"OpenAdvToolButton", "No program was found to open the folder\n" + folder_path},
      {"HomepageAdvToolButton",
       "No program was found to open the page\n"
       "https://www.brevando.com/pelmora-video-downloader/"},
      {"UpdateAdvToolButton",
       "No program was found to open the page\n"
       "https://www.brevando.com/pelmora-video-downloader/update.html"},
      {"SupportAdvToolButton",
       "No program was found to write to the mail address\nmailto:support@brevando.com"},
      {"HelpAdvToolButton",
       "No program was found to open the page\n"
       "https://www.brevando.com/pelmora-video-downloader/faq.html"}};
  for (const auto& [name, text] : kCases) {
    SCOPED_TRACE(name);
    QToolButton* button = tool_button(name);
    QStringList boxes;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->accept();
      }
    });
    button->click();
    ASSERT_TRUE(process_until([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes.front(), text);
  }
}

}  // namespace
}  // namespace pelmora
