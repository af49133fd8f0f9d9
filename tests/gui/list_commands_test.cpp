// The list commands of the window: the enabled state of buttons and pop-up entries,
// Start and Stop with their download threads, Remove while others download, Play,
// Browse, "Open Video" and "Video Info".
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <array>

#include "main/desktop_actions.h"
#include "main/info_form.h"
#include "window_fixture.h"

namespace pelmora {
namespace {

using testing::process_until;

// Records the addresses that the desktop would be asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }

  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

class ListCommandsTest : public testing::WindowTest {
 protected:
  // Lists a ready item whose stream the site serves as given, the way Add leaves it.
  std::size_t list(const std::string& title, const testing::Reply& stream,
                   std::int64_t size = 100000) {
    const std::string path = "/v/" + title + ".mp4";
    testing::Reply reply = stream;
    reply.content_type = "video/mp4";
    if (!reply.stall) {
      reply.generated_size = size;
    }
    site.on(path, reply);
    T_mainForm& window = form();
    window.items.add_item(34, "https://www.pelmora.com/videos/" + title);
    window.items.modify_last([&](TItem& item) {
      item.url = site.http_url("cdn.pelmora.com", path);
      item.size = size;
      item.title = title;
      item.filename = title;
      item.saveto = folder.path();
      item.status = kStatusReady;
    });
    const std::size_t index = window.items.size() - 1;
    window.add_row(index);
    return index;
  }

  void select(int row) { form().MainListView->selectRow(row); }

  std::shared_ptr<DownloadControl> download_of(std::size_t index) {
    return form().commands().download(item(index).thread_id);
  }

  // Waits until the download has ended; false when it runs on past the deadline or the
  // commands no longer know it.
  bool ended(std::uint32_t run_id) { return ended(form().commands().download(run_id)); }
  bool ended(const std::shared_ptr<DownloadControl>& control) {
    return control != nullptr && control->worker().wait_finished(std::chrono::steady_clock::now() +
                                                                 std::chrono::seconds(20));
  }
};

TEST_F(ListCommandsTest, ButtonsAndPopUpEntriesFollowTheSelectedItem) {
  struct Case {
    const char* name;
    std::int32_t status;
    const char* title;
    bool selected;
    std::array<bool, 5> enabled;  // Start, Stop, Remove, Play, Browse
  };
  constexpr std::array kCases{
      Case{"ready", kStatusReady, "clip", true, {true, false, true, false, false}},
      Case{"downloading", kStatusDownloading, "clip", true, {false, true, false, false, false}},
      Case{"finished", kStatusFinished, "clip", true, {false, false, true, true, true}},
      Case{"empty title", kStatusReady, "", true, {false, false, false, false, false}},
      Case{"nothing selected", kStatusReady, "clip", false, {false, false, false, false, false}},
  };
  T_mainForm& window = form();
  const std::array<QWidget*, 5> buttons{window.StartAdvToolButton, window.StopAdvToolButton,
                                        window.RemoveAdvToolButton, window.PlayAdvToolButton,
                                        window.OpenAdvToolButton};
  const std::array<QAction*, 5> entries{window.StartDownloadItem, window.StopDownloadItem,
                                        window.RemoveEntryItem, window.PlayVideoItem,
                                        window.OpenVideoItem};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    window.items.add_item(34, "https://www.pelmora.com/videos/x");
    window.items.modify_last([&](TItem& item) {
      item.title = c.title;
      item.status = c.status;
    });
    window.add_row(window.items.size() - 1);
    if (!c.selected) {
      window.MainListView->clearSelection();
    }
    window.enable_buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(buttons[i]->isEnabled(), c.enabled[i]);
      EXPECT_EQ(entries[i]->isEnabled(), c.enabled[i]);
    }
    EXPECT_TRUE(window.VideoInfoItem->isEnabled());
  }
  // The pop-up menu is the list's context menu, in its order.
  QStringList captions;
  for (const QAction* entry : window.AdvPopupMenu->actions()) {
    captions.append(entry->text());
  }
  EXPECT_EQ(captions, QStringList({"Start Download", "Stop Download", "Video Info", "Remove Entry",
                                   "Play Video", "Open Video"}));
  EXPECT_EQ(window.MainListView->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(ListCommandsTest, StopThenStartGivesASecondThreadAndTheFirstLeavesTheItemAlone) {
  testing::Reply stall;
  stall.stall = true;
  list("stalled", stall);

  form().StartAdvToolButton->click();
  const std::uint32_t first = item(0).thread_id;
  EXPECT_NE(first, 0u);
  // The commands forget a download once it has ended and another starts, so the test
  // keeps the first one's control to wait for it.
  const std::shared_ptr<DownloadControl> first_control = download_of(0);
  EXPECT_EQ(item(0).status, kStatusDownloading);
  EXPECT_FALSE(form().StartAdvToolButton->isEnabled());
  EXPECT_TRUE(form().StopAdvToolButton->isEnabled());
  ASSERT_TRUE(process_until([&] { return !site.requests_for("/v/stalled.mp4").empty(); }));

  // Stop from the pop-up entry: state 1 at once, before the thread has ended.
  form().StopDownloadItem->trigger();
  EXPECT_EQ(item(0).status, kStatusReady);
  EXPECT_TRUE(form().StartAdvToolButton->isEnabled());
  EXPECT_TRUE(form().RemoveAdvToolButton->isEnabled());
  EXPECT_FALSE(form().StopAdvToolButton->isEnabled());

  form().StartDownloadItem->trigger();
  const std::uint32_t second = item(0).thread_id;
  EXPECT_NE(second, first);
  ASSERT_TRUE(ended(first_control));
  // What the first thread posted to the window before it ended is handled now.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(item(0).status, kStatusDownloading);
  EXPECT_EQ(item(0).thread_id, second);
  EXPECT_FALSE(form().commands().download(second)->worker().finished());
  EXPECT_TRUE(form().StopAdvToolButton->isEnabled());

  form().StopAdvToolButton->click();
  ASSERT_TRUE(ended(second));
  EXPECT_TRUE(process_until([&] { return cell(0, 2) == "0%" && item(0).status == kStatusReady; }));
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

TEST_F(ListCommandsTest, RemovingTheMiddleOfThreeKeepsTheOrderAndBothDownloadsFinish) {
  testing::Reply slow;
  slow.delay = std::chrono::milliseconds(500);
  list("first", slow);
  list("middle", slow);
  list("third", slow);
  select(0);
  form().StartAdvToolButton->click();
  select(2);
  form().StartAdvToolButton->click();

  select(1);
  form().RemoveAdvToolButton->click();
  ASSERT_EQ(form().items.size(), 2u);
  EXPECT_EQ(item(0).title, "first");
  EXPECT_EQ(item(1).title, "third");
  EXPECT_EQ(cell(0, 0), "first");
  EXPECT_EQ(cell(1, 0), "third");
  // The removed place stays selected, now on the third item.
  EXPECT_EQ(form().selected_row(), 1);

  ASSERT_TRUE(process_until([&] {
    return item(0).status == kStatusFinished && item(1).status == kStatusFinished &&
           cell(0, 2) == "100%" && cell(1, 2) == "100%";
  }));
  EXPECT_EQ(folder.read("first.flv").size(), 100000u);
  EXPECT_EQ(folder.read("third.flv").size(), 100000u);
  EXPECT_TRUE(folder.read("middle.flv").empty());
}

TEST_F(ListCommandsTest, PlayBrowseAndOpenVideoAskTheDesktop) {
  // No session bus answers, so Browse opens the folder.
  UrlRecorder recorder;
  list("done clip", testing::Reply{});
  form().items.modify_at(0, [&](TItem& item) {
    item.status = kStatusFinished;
    item.filename = "done clip.flv";
    item.saveto = folder.path() + "/";
  });
  form().enable_buttons();

  form().PlayAdvToolButton->click();
  form().OpenAdvToolButton->click();
  const QString elsewhere = QString::fromStdString(folder.path()) + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  form().SaveAdvDirectoryEdit->setText(elsewhere);
  form().OpenVideoItem->trigger();
  ASSERT_TRUE(process_until([&] { return recorder.opened.size() == 3; }));

  const QString base = QString::fromStdString(folder.path());
  EXPECT_EQ(recorder.opened[0].toLocalFile(), base + "/done clip.flv");
  EXPECT_EQ(recorder.opened[1].toLocalFile(), base + "/");
  EXPECT_EQ(recorder.opened[2].toLocalFile(), elsewhere);
}

TEST_F(ListCommandsTest, KeysAndDoubleClicksActOnTheSelectedRow) {
  UrlRecorder recorder;
  list("ready", testing::Reply{});
  list("done", testing::Reply{});
  form().items.modify_at(1, [&](TItem& item) {
    item.status = kStatusFinished;
    item.filename = "done.flv";
  });
  list("gone", testing::Reply{});
  QTableView* view = form().MainListView;
  form().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));

  // Delete removes the selected row, as Remove does.
  select(2);
  QTest::keyClick(view, Qt::Key_Delete);
  ASSERT_EQ(form().items.size(), 2u);

  // Enter on a finished row plays it; a double click on a ready one starts it.
  select(1);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(process_until([&] { return recorder.opened.size() == 1; }));
  EXPECT_EQ(recorder.opened[0].fileName(), "done.flv");
  // A double click as the window system delivers it: a click, then a second press
  // that arrives as a double click.
  const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
  QWidget* viewport = view->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, first);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, first);
  QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, first);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, first);
  EXPECT_EQ(item(0).status, kStatusDownloading);
  ASSERT_TRUE(process_until([&] { return item(0).status == kStatusFinished; }));
  // Starting it opened nothing.
  EXPECT_EQ(recorder.opened.size(), 1);
}

TEST_F(ListCommandsTest, ADownloadingRowShowsItsSpeedAndTimeLeft) {
  // The site sends the headers of a long stream and then nothing; the test plays the
  // bytes arriving, steadily, through the download's own byte count.
  testing::Reply held;
  held.stall = true;
  held.generated_size = 1000000;
  list("slow", held, 1000000);
  select(0);
  form().StartAdvToolButton->click();
  ASSERT_TRUE(process_until([&] { return download_of(0) && download_of(0)->announced() > 0; }));
  const std::shared_ptr<DownloadControl> control = download_of(0);
  const QModelIndex row = form().list_model()->index(0, 0);
  form().VideoInfoItem->trigger();
  T_InfoForm& info = windows->_InfoForm;
  // 100 000 bytes a second.
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(process_until(
      [&] {
        control->set_received(clock.elapsed() * 100);
        return !info.Left2->text().isEmpty();
      },
      5000));
  EXPECT_TRUE(info.Speed2->text().endsWith("/s")) << info.Speed2->text().toStdString();
  const QString tooltip = row.data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(tooltip.contains("Speed: ")) << tooltip.toStdString();
  EXPECT_TRUE(tooltip.contains("Time left: ")) << tooltip.toStdString();

  form().StopAdvToolButton->click();
  ASSERT_TRUE(process_until([&] { return info.Speed2->text().isEmpty(); }));
  // No speed any more; the row says why it ended instead.
  EXPECT_TRUE(process_until([&] { return row.data(Qt::ToolTipRole).toString() == "stopped"; }));
  info.hide();
}

TEST_F(ListCommandsTest, PlayPathCollapsesDoubledSeparators) {
  struct Case {
    const char* saveto;
    const char* filename;
    char separator;
    const char* path;
  };
  constexpr std::array kCases{
      Case{"/home/ann/Videos", "clip.flv", '/', "/home/ann/Videos/clip.flv"},
      Case{"/", "clip.flv", '/', "/clip.flv"},
      Case{"/home//ann/", "clip.flv", '/', "/home/ann/clip.flv"},
      Case{"///", "clip.flv", '/', "//clip.flv"},
      Case{"C:\\", "clip.flv", '\\', "C:\\clip.flv"},
      Case{"", "clip.flv", '/', "/clip.flv"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(play_path(c.saveto, c.filename, QChar(c.separator)), c.path);
  }
}

TEST_F(ListCommandsTest, VideoInfoShowsTheSelectedItemsParticulars) {
  list("clip", testing::Reply{});
  form().items.modify_at(0, [](TItem& item) {
    item.format = 1;
    item.Length = "00:12:34";
    item.views = "1234";
    item.favorited = "73";
  });
  form().VideoInfoItem->trigger();

  T_InfoForm& info = windows->_InfoForm;
  EXPECT_TRUE(info.isVisible());
  EXPECT_EQ(info.Link2->text(), "https://www.pelmora.com/videos/clip");
  EXPECT_EQ(info.Server2->text(), "pelmora.com");
  EXPECT_EQ(info.Filename2->text(), "clip");
  EXPECT_EQ(info.Folder2->text().toStdString(), folder.path());
  EXPECT_EQ(info.Format2->text(), "AVI for Windows (XVID + MP3)");
  EXPECT_EQ(info.Length2->text(), "00:12:34");
  EXPECT_EQ(info.Views2->text(), "1234");
  EXPECT_EQ(info.Favorited2->text(), "73");
  EXPECT_EQ(info.Reason2->text(), "");
  info.hide();
}

TEST_F(ListCommandsTest, TextFromThePageIsShownAsPlainTextWithoutControls) {
  T_mainForm& window = form();
  window.items.add_item(34, "https://www.pelmora.com/videos/<b>x</b>");
  window.items.modify_last([](TItem& item) {
    item.title = "<b>x</b>\x1b[2J";
    item.filename = "x";
    item.views = "<i>1</i>\x1b]0;owned\x07";
    item.favorited = "<u>73</u>";
    item.status = kStatusReady;
  });
  window.add_row(0);
  EXPECT_EQ(cell(0, 0), "<b>x</b>");

  select(0);
  window.VideoInfoItem->trigger();
  T_InfoForm& info = windows->_InfoForm;
  EXPECT_EQ(info.Link2->text(), "https://www.pelmora.com/videos/<b>x</b>");
  EXPECT_EQ(info.Views2->text(), "<i>1</i>");
  EXPECT_EQ(info.Favorited2->text(), "<u>73</u>");
  for (const QLabel* label : info.findChildren<QLabel*>()) {
    if (label->objectName().endsWith('2')) {
      SCOPED_TRACE(label->objectName().toStdString());
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
  }
  info.hide();
}

TEST_F(ListCommandsTest, AFailedDownloadShowsItsReasonAndRemoveDeletesItsFile) {
  testing::Reply forbidden;
  forbidden.status = 403;
  list("clip", forbidden);
  select(0);
  form().StartAdvToolButton->click();
  ASSERT_TRUE(ended(item(0).thread_id));
  const QAbstractItemModel* model = form().list_model();
  ASSERT_TRUE(process_until([&] { return cell(0, ItemListModel::kProgress) == "Failed"; }));
  for (int column = 0; column < ItemListModel::kColumnCount; ++column) {
    EXPECT_EQ(model->data(model->index(0, column), Qt::ToolTipRole).toString(),
              "HTTP 403 Forbidden");
  }
  form().VideoInfoItem->trigger();
  EXPECT_EQ(windows->_InfoForm.Reason2->text(), "HTTP 403 Forbidden");
  windows->_InfoForm.hide();

  // The unfinished download's own temporary file goes with its row; the user's files stay.
  folder.write("notes.txt", "mine");
  ASSERT_EQ(folder.names().size(), 2u);
  form().RemoveAdvToolButton->click();
  EXPECT_EQ(form().list_model()->rowCount(), 0);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace pelmora

#include "list_commands_test.moc"
