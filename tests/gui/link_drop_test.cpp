// Links that arrive without typing: dropped on the window, on the list or on the link
// box, or pasted into the list; each is added as if typed and Add pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "main/link_drop.h"
#include "window_fixture.h"

namespace pelmora {
namespace {

using testing::child;
using testing::process_until;

// Drags the data onto the widget and drops it there, as the window system delivers a
// drop; true when the widget took it.
bool drop_on(QWidget* widget, const QMimeData& data) {
  const QPoint at = widget->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  if (!enter.isAccepted()) {
    return false;
  }
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  return drop.isAccepted();
}

class LinkDropTest : public testing::WindowTest {
 protected:
  int rows() { return form().list_model()->rowCount(); }
};

TEST_F(LinkDropTest, ADroppedLinkIsAddedAsIfTyped) {
  struct Case {
    const char* name;
    QWidget* (*target)(T_mainForm&);
    bool as_uri_list;
  };
  const Case cases[] = {
      {"URI list on the list",
       [](T_mainForm& f) { return child<QTableView>(f, "MainListView")->viewport(); }, true},
      {"plain text on the window", [](T_mainForm& f) -> QWidget* { return &f; }, false},
      {"plain text on the link box",
       [](T_mainForm& f) -> QWidget* { return child<QLineEdit>(f, "LinkAdvLUEdit"); }, false},
  };
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString link = QString::fromStdString(serve("clip" + std::to_string(expected)));
    QMimeData data;
    if (c.as_uri_list) {
      data.setUrls({QUrl(link)});
    } else {
      data.setText(QStringLiteral("\n  ") + link + QStringLiteral("  \nsecond line"));
    }
    ASSERT_TRUE(drop_on(c.target(form()), data));
    ++expected;
    ASSERT_TRUE(process_until([&] { return rows() == expected; }));
    // The box holds the link alone, never mixed with the hint or what was there.
    EXPECT_EQ(child<QLineEdit>(form(), "LinkAdvLUEdit")->text(), link);
  }
  EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
}

TEST_F(LinkDropTest, DropsWithoutALinkOrDuringAGrabAreRefused) {
  QMimeData nothing;
  nothing.setText(QStringLiteral("   \n  "));
  EXPECT_FALSE(drop_on(&form(), nothing));
  QMimeData image;
  image.setImageData(QImage(4, 4, QImage::Format_RGB32));
  EXPECT_FALSE(drop_on(&form(), image));

  Page slow;
  slow.page_delay = std::chrono::milliseconds(500);
  const std::string first = serve("slow", slow);
  QMimeData second;
  second.setText(QString::fromStdString(serve("second")));
  bool refused_meanwhile = false;
  QTimer::singleShot(100, [&] { refused_meanwhile = !drop_on(&form(), second); });
  add(first);
  EXPECT_TRUE(refused_meanwhile);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(child<QLineEdit>(form(), "LinkAdvLUEdit")->text().toStdString(), first);
}

TEST_F(LinkDropTest, PasteInTheListAddsTheClipboardsLink) {
  const QString link = QString::fromStdString(serve("pasted"));
  QApplication::clipboard()->setText(link);
  QTest::keyClick(child<QTableView>(form(), "MainListView"), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(process_until([&] { return rows() == 1; }));
  EXPECT_EQ(item(0).title, "Funny cat");

  // Text that is no link of a known site is refused the way a typed one is.
  QApplication::clipboard()->setText(QStringLiteral("just words"));
  QTest::keyClick(child<QTableView>(form(), "MainListView"), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(process_until([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown.front(), "No video to download or link already in list");
  EXPECT_EQ(rows(), 1);
}

TEST(CarriedLink, TheFirstAddressOrTheFirstLineThatIsNotBlank) {
  QMimeData urls;
  urls.setUrls(
      {QUrl("https://www.pelmora.com/videos/a"), QUrl("https://www.pelmora.com/videos/b")});
  EXPECT_EQ(carried_link(&urls), "https://www.pelmora.com/videos/a");
  QMimeData text;
  text.setText(QStringLiteral("\r\n \t https://www.pelmora.com/videos/c \r\nmore"));
  EXPECT_EQ(carried_link(&text), "https://www.pelmora.com/videos/c");
  QMimeData blank;
  blank.setText(QStringLiteral(" \n\t"));
  EXPECT_EQ(carried_link(&blank), "");
  EXPECT_EQ(carried_link(nullptr), "");
}

}  // namespace
}  // namespace pelmora
