// The main window's size, place and colours: it grows with its list and link box,
// remembers where the user left it, keeps its caption on small screens and keeps
// dark text on its own light panels under a dark desktop palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cstdlib>
#include <memory>

#include "child_widget.h"
#include "main/application_windows.h"
#include "main/desktop_settings.h"
#include "main/screen_fit.h"
#include "main/window_style.h"
#include "memory_secret_store.h"
#include "settings/settings_store.h"

namespace pelmora {
namespace {

using testing::child;

const QString kKey = QString::fromLatin1(kSettingsKey);
const QString kDesktopKey = QString::fromLatin1(kDesktopSettingsKey);

class WindowSizeTest : public ::testing::Test {
 protected:
  std::unique_ptr<ApplicationWindows> open() {
    return std::make_unique<ApplicationWindows>(store, secrets);
  }
  // A value of the desktop options.
  std::optional<QString> stored(const char* name) const {
    if (!store.key_exists(kDesktopKey)) {
      return std::nullopt;
    }
    const QSettings settings(store.file_of(kDesktopKey), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(name));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
  }

  QTemporaryDir config;
  SettingsStore store{config.path()};
  testing::MemorySecretStore secrets;
};

TEST_F(WindowSizeTest, TheListAndTheLinkBoxTakeTheExtraRoom) {
  auto windows = open();
  T_mainForm& form = windows->_mainForm;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* list_view = child<QTableView>(form, "MainListView");
  auto* link_box = child<QLineEdit>(form, "LinkAdvLUEdit");
  auto* add_button = child<QToolButton>(form, "AddAdvToolButton");
  auto* exit_button = child<QToolButton>(form, "ExitAdvToolButton");
  const QSize list = list_view->size();
  const QSize link = link_box->size();
  const QPoint add = add_button->mapTo(&form, QPoint());
  const QPoint exit = exit_button->mapTo(&form, QPoint());

  form.resize(form.size() + QSize(200, 100));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list_view->size() != list; }));
  EXPECT_EQ(list_view->size(), list + QSize(200, 100));
  EXPECT_EQ(link_box->size(), link + QSize(200, 0));
  EXPECT_EQ(add_button->mapTo(&form, QPoint()), add + QPoint(200, 0));
  EXPECT_EQ(exit_button->mapTo(&form, QPoint()), exit + QPoint(200, 0));
  // The right-hand panel reaches the new bottom edge.
  EXPECT_EQ(child<QFrame>(form, "RightAdvPanel")->height() + 16, form.height());
  // The Video column takes the list's extra width, also after the settings load that
  // each activation runs.
  EXPECT_EQ(list_view->columnWidth(0), 335 + 200);
  form.FormActivate();
  EXPECT_EQ(list_view->columnWidth(0), 335 + 200);
  form.resize(form.size() + QSize(300, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list_view->width() == list.width() + 500; }));
  EXPECT_EQ(list_view->columnWidth(0), 335 + 500);

  // Smaller than its content, the window scrolls instead of cutting controls off.
  form.resize(400, 300);
  auto* scroll = form.findChild<QScrollArea*>("MainScrollArea");
  ASSERT_NE(scroll, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
  EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
  EXPECT_GE(exit_button->geometry().bottom(), 0);
  EXPECT_GE(list_view->height(), 100);
}

TEST_F(WindowSizeTest, ThePlaceTheUserLeftTheWindowAtIsRemembered) {
  {
    auto windows = open();
    T_mainForm& form = windows->_mainForm;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Left where it was placed, the window stores nothing.
    form.desktop_settings().save_geometry();
    EXPECT_FALSE(store.key_exists(kDesktopKey));

    form.setGeometry(QRect(40, 30, 700, 600));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.geometry() == QRect(40, 30, 700, 600); }));
    form.desktop_settings().save_geometry();
    EXPECT_TRUE(stored("geometry").has_value());
  }
  auto windows = open();
  T_mainForm& form = windows->_mainForm;
  EXPECT_EQ(form.geometry(), QRect(40, 30, 700, 600));
  // The geometry lives apart from the settings key: that key still does not exist, so
  // the load selects what a first start selects, not the second format entry that a
  // key without "format" selects.
  form.FormActivate();
  EXPECT_FALSE(store.key_exists(kKey));
  EXPECT_EQ(child<QComboBox>(form, "AviAdvComboBox")->currentIndex(), 0);
}

TEST_F(WindowSizeTest, TheNotificationsOptionIsStoredOnlyWhenOff) {
  auto windows = open();
  T_mainForm& form = windows->_mainForm;
  QCheckBox* notify = child<QCheckBox>(form, "NotifyCheckBox");
  EXPECT_TRUE(notify->isChecked());
  notify->click();
  EXPECT_EQ(stored("notifications"), "0");
  EXPECT_FALSE(form.desktop_settings().notifications_enabled());

  auto again = open();
  again->_mainForm.FormActivate();
  QCheckBox* notify_again = child<QCheckBox>(again->_mainForm, "NotifyCheckBox");
  EXPECT_FALSE(notify_again->isChecked());
  EXPECT_FALSE(store.key_exists(kKey));
  notify_again->click();
  EXPECT_EQ(stored("notifications"), std::nullopt);
}

TEST_F(WindowSizeTest, TheWholeWindowStaysOnTheScreen) {
  struct Case {
    const char* name;
    QRect available;
    QSize wanted;
    QMargins frame;
    QRect client;
  };
  const std::array kCases{
      Case{"room enough: centred", QRect(0, 0, 1280, 800), QSize(613, 557), QMargins(1, 24, 1, 1),
           QRect(333, 133, 613, 557)},
      // A 1280 x 800 screen at scale factor 2 offers 640 x 400 device-independent pixels.
      Case{"scale 2 on 1280 x 800", QRect(0, 0, 640, 400), QSize(613, 557), QMargins(2, 12, 2, 2),
           QRect(13, 12, 613, 386)},
      Case{"a panel at the top", QRect(0, 30, 640, 370), QSize(613, 557), QMargins(2, 12, 2, 2),
           QRect(13, 42, 613, 356)},
      Case{"narrower than the window", QRect(0, 0, 500, 800), QSize(613, 557), QMargins(),
           QRect(0, 121, 500, 557)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const QRect client = centred_on_screen(c.available, c.wanted, c.frame);
    EXPECT_EQ(client, c.client);
    EXPECT_TRUE(c.available.contains(client.marginsAdded(c.frame)));
  }
  // A window pushed off the screen comes back with its caption.
  EXPECT_EQ(kept_on_screen(QRect(0, 0, 640, 400), QRect(600, -20, 300, 200), QMargins(2, 12, 2, 2)),
            QRect(338, 12, 300, 200));
  EXPECT_EQ(kept_on_screen(QRect(0, 0, 640, 400), QRect(10, 40, 300, 200), QMargins(2, 12, 2, 2)),
            QRect(10, 40, 300, 200));
}

TEST_F(WindowSizeTest, DarkDesktopPalettesDarkenThePanelsAndKeepTheirTextReadable) {
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    dark.setColor(role, QColor(40, 40, 40));
  }
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, QColor(230, 230, 230));
  }
  dark.setColor(QPalette::Link, QColor(90, 160, 255));
  dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  QApplication::setPalette(dark);
  auto windows = open();
  QList<QWidget*> checked;
  for (QWidget* window : std::initializer_list<QWidget*>{
           &windows->_mainForm, &windows->_proxyForm, &windows->_waitForm, &windows->_InfoForm}) {
    window->ensurePolished();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      widget->ensurePolished();
      SCOPED_TRACE(widget->objectName().toStdString() + " in " +
                   window->objectName().toStdString());
      const QPalette& palette = widget->palette();
      // The panels take the desktop's dark colour; the text on them stays readable.
      if (auto* panel = qobject_cast<QFrame*>(widget);
          panel != nullptr && panel_colour(panel).isValid()) {
        checked.append(widget);
        EXPECT_EQ(panel_colour(panel), dark.color(QPalette::Window));
      } else if (qobject_cast<QLabel*>(widget) != nullptr ||
                 qobject_cast<QCheckBox*>(widget) != nullptr) {
        checked.append(widget);
        EXPECT_GT(std::abs(palette.color(widget->foregroundRole()).lightness() -
                           dark.color(QPalette::Window).lightness()),
                  100);
      } else if (qobject_cast<QComboBox*>(widget) != nullptr) {
        // Drop-down lists draw their own ground: text and ground come from one palette.
        checked.append(widget);
        EXPECT_GT(std::abs(palette.color(QPalette::ButtonText).lightness() -
                           palette.color(QPalette::Button).lightness()),
                  100);
      }
    }
  }
  windows.reset();
  QApplication::setPalette(before);
  EXPECT_GT(checked.size(), 20);

  // A light palette keeps the program's own light scheme.
  windows = open();
  EXPECT_EQ(panel_colour(child<QFrame>(windows->_mainForm, "TopAdvPanel")), kMainColour);
  EXPECT_EQ(windows->_mainForm.palette().color(QPalette::Window), kMainColour);
}

}  // namespace
}  // namespace pelmora
