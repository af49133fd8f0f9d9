// The list commands of the window: the enabled state of buttons and pop-up entries,
// Start and Stop with their download threads, Remove while others download, Play,
// Browse, "Open Video" and "Video Info", and "Start all", "Stop all" and "Retry failed"
// with their keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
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

using testing::child;
using testing::process_until;

// Records the addresses that the desktop would be asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Registers this object for the "file" scheme, so every local path the window asks the desktop
  // to open reaches the open slot instead; the destructor removes the handler, so later tests get
  // the desktop's own handling again.
  UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }

  // Addresses in the order they were asked for; the tests check them by position.
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

class ListCommandsTest : public testing::WindowTest {
 protected:
  // Lists a ready item whose stream the site serves as given, the way Add leaves it.
  std::size_t list(const std::string& title, const testing::Reply& stream,
                   std::int64_t size = 100000) {
    // The stream's path comes from the title, so "stalled" is served at "/v/stalled.mp4" on the
    // cdn host, and each title needs its own path.
    const std::string path = "/v/" + title + ".mp4";
    testing::Reply reply = stream;
    reply.content_type = "video/mp4";
    // A stalled reply gets no body size. Any other reply generates exactly `size` bytes, the same
    // size the item is made with, so a finished download reads 100%.
    if (!reply.stall) {
      reply.generated_size = size;
    }
    site.on(path, reply);
    list_item(made(title, site.http_url("cdn.pelmora.com", path), size));
    // The item is appended, so its row is the last one.
    return listed().size() - 1;
  }

  // A ready item as the Add command leaves it.
  TItem made(const std::string& title, const std::string& url = {}, std::int64_t size = 100000) {
    TItem item;
    item.server = 34;
    item.link = "https://www.pelmora.com/videos/" + title;
    item.url = url;
    item.size = size;
    item.title = title;
    item.filename = title;
    item.saveto = folder.path();
    item.state = ItemState::kReady;
    return item;
  }

  // Selects the whole row; Start, Stop, Remove and the pop-up entries act on the selected row.
  void select(int row) { child<QTableView>(form(), "MainListView")->selectRow(row); }

  // A run id of 0 means nothing was started and gives false without waiting; otherwise this waits
  // up to 20 seconds and is true only if the run ended within that time.
  bool ended(std::uint32_t run_id) {
    return run_id != 0 && form().session().wait_run(
                              run_id, std::chrono::steady_clock::now() + std::chrono::seconds(20));
  }
};

TEST_F(ListCommandsTest, ButtonsAndPopUpEntriesFollowTheSelectedItem) {
  struct Case {
    const char* name;
    ItemState state;
    const char* title;
    bool selected;
    // Same order as the buttons and entries arrays below, so index i checks a button and its
    // pop-up entry together.
    std::array<bool, 5> enabled;  // Start, Stop, Remove, Play, Browse
  };
  constexpr std::array kCases{
      Case{"ready", ItemState::kReady, "clip", true, {true, false, true, false, false}},
      Case{
          "downloading", ItemState::kDownloading, "clip", true, {false, true, false, false, false}},
      Case{"finished", ItemState::kFinished, "clip", true, {false, false, true, true, true}},
      Case{"empty title", ItemState::kReady, "", true, {false, false, false, false, false}},
      Case{"nothing selected",
           ItemState::kReady,
           "clip",
           false,
           {false, false, false, false, false}},
  };
  // Every case shares one stream that never sends anything, so the started case stays downloading
  // while the buttons are checked.
  testing::Reply stall;
  stall.stall = true;
  site.on("/v/stalled.mp4", stall);
  T_mainForm& window = form();
  const std::array<QWidget*, 5> buttons{
      tool_button("StartAdvToolButton"), tool_button("StopAdvToolButton"),
      tool_button("RemoveAdvToolButton"), tool_button("PlayAdvToolButton"),
      tool_button("OpenAdvToolButton")};
  const std::array<QAction*, 5> entries{
      menu_entry("StartDownloadItem"), menu_entry("StopDownloadItem"),
      menu_entry("RemoveEntryItem"), menu_entry("PlayVideoItem"), menu_entry("OpenVideoItem")};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Only the empty-title case goes through Add; it expects everything disabled, just as with no
    // selection.
    if (*c.title == '\0') {
      // A title that the clean-up empties, as the Add command lists it.
      Page emptied;
      emptied.title = "YouTube";
      add(serve("emptied", emptied));
    } else {
      TItem listed_item = made(c.title, site.http_url("cdn.pelmora.com", "/v/stalled.mp4"));
      // Each case lists its own page.
      listed_item.link += "?case=" + std::to_string(&c - kCases.data());
      // A running download is one that was started.
      listed_item.state = c.state == ItemState::kDownloading ? ItemState::kReady : c.state;
      list_item(listed_item);
      if (c.state == ItemState::kDownloading) {
        tool_button("StartAdvToolButton")->click();
      }
    }
    // The newest row must have reached the case's state before the buttons are judged; otherwise
    // the enabled checks would test the wrong state.
    ASSERT_EQ(item(listed().size() - 1).state, c.state);
    if (!c.selected) {
      child<QTableView>(window, "MainListView")->clearSelection();
    }
    // Called directly, so the check sees the enabled state recomputed after the selection was
    // cleared.
    window.enable_buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(buttons[i]->isEnabled(), c.enabled[i]);
      EXPECT_EQ(entries[i]->isEnabled(), c.enabled[i]);
    }
    // Video Info stays enabled in every case, even with nothing selected and an empty title.
    EXPECT_TRUE(menu_entry("VideoInfoItem")->isEnabled());
  }
  // The pop-up menu is the list's context menu, in its order.
  // Each caption carries its entry's mnemonic.
  QStringList captions;
  for (const QAction* entry : child<QMenu>(window, "AdvPopupMenu")->actions()) {
    // Removing '&' compares the plain captions; the separator shows up as an empty caption in the
    // expected list.
    captions.append(QString(entry->text()).remove(QLatin1Char('&')));
  }
  EXPECT_EQ(captions,
            QStringList({"Start Download", "Stop Download", "Video Info", "Remove Entry",
                         "Play Video", "Open Video", "", "Start all", "Stop all", "Retry failed"}));
  // With a custom policy, the list sends customContextMenuRequested and the window shows its own
  // pop-up menu instead of a default one.
  EXPECT_EQ(child<QTableView>(window, "MainListView")->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(ListCommandsTest, StopThenStartGivesASecondThreadAndTheFirstLeavesTheItemAlone) {
  testing::Reply stall;
  stall.stall = true;
  // The stream never finishes, so only Stop ends the download thread.
  list("stalled", stall);

  tool_button("StartAdvToolButton")->click();
  const std::uint32_t first = item(0).thread_id;
  EXPECT_NE(first, 0u);
  EXPECT_EQ(item(0).status(), kStatusDownloading);
  EXPECT_FALSE(tool_button("StartAdvToolButton")->isEnabled());
  EXPECT_TRUE(tool_button("StopAdvToolButton")->isEnabled());
  // Waits until the site has seen the request, so Stop interrupts a fetch already under way and
  // not one still to be sent.
  ASSERT_TRUE(process_until([&] { return !site.requests_for("/v/stalled.mp4").empty(); }));

  // Stop from the pop-up entry: state 1 at once, before the thread has ended.
  menu_entry("StopDownloadItem")->trigger();
  EXPECT_EQ(item(0).status(), kStatusReady);
  EXPECT_TRUE(tool_button("StartAdvToolButton")->isEnabled());
  EXPECT_TRUE(tool_button("RemoveAdvToolButton")->isEnabled());
  EXPECT_FALSE(tool_button("StopAdvToolButton")->isEnabled());

  menu_entry("StartDownloadItem")->trigger();
  const std::uint32_t second = item(0).thread_id;
  // Start during the first thread's wind-down gives a new run id, not the old thread back.
  EXPECT_NE(second, first);
  // The first thread must have ended before its posted events are flushed; otherwise late events
  // could still arrive after the checks.
  ASSERT_TRUE(ended(first));
  // What the first thread posted to the window before it ended is handled now.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(item(0).status(), kStatusDownloading);
  EXPECT_EQ(item(0).thread_id, second);
  // A deadline of now only polls: false means the second run is still going.
  EXPECT_FALSE(form().session().wait_run(second, std::chrono::steady_clock::now()));
  EXPECT_TRUE(tool_button("StopAdvToolButton")->isEnabled());

  tool_button("StopAdvToolButton")->click();
  ASSERT_TRUE(ended(second));
  // After Stop the progress cell goes back to 0% along with the ready status.
  EXPECT_TRUE(
      process_until([&] { return cell(0, 2) == "0%" && item(0).status() == kStatusReady; }));
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

TEST_F(ListCommandsTest, RemovingTheMiddleOfThreeKeepsTheOrderAndBothDownloadsFinish) {
  // A 500 ms delay keeps both started downloads running while the middle row is removed.
  testing::Reply slow;
  slow.delay = std::chrono::milliseconds(500);
  list("first", slow);
  list("middle", slow);
  list("third", slow);
  select(0);
  tool_button("StartAdvToolButton")->click();
  select(2);
  tool_button("StartAdvToolButton")->click();

  select(1);
  tool_button("RemoveAdvToolButton")->click();
  // The session's items and the table's rows must shift together, or commands would act on the
  // wrong item.
  ASSERT_EQ(listed().size(), 2u);
  EXPECT_EQ(item(0).title, "first");
  EXPECT_EQ(item(1).title, "third");
  EXPECT_EQ(cell(0, 0), "first");
  EXPECT_EQ(cell(1, 0), "third");
  // The removed place stays selected, now on the third item.
  EXPECT_EQ(form().selected_row(), 1);

  ASSERT_TRUE(process_until([&] {
    return item(0).status() == kStatusFinished && item(1).status() == kStatusFinished &&
           cell(0, 2) == "100%" && cell(1, 2) == "100%";
  }));
  // Both files are saved under the title with ".flv" and hold all 100000 bytes that list()
  // generates.
  EXPECT_EQ(folder.read("first.flv").size(), 100000u);
  EXPECT_EQ(folder.read("third.flv").size(), 100000u);
  // The removed middle item was never started, so it wrote no file.
  EXPECT_TRUE(folder.read("middle.flv").empty());
}

TEST_F(ListCommandsTest, PlayBrowseAndOpenVideoAskTheDesktop) {
  // No session bus answers, so Browse opens the folder.
  UrlRecorder recorder;
  TItem done = made("done clip");
  done.state = ItemState::kFinished;
  done.filename = "done clip.flv";
  // The trailing separator checks that Play joins folder and name without doubling it; the
  // expected path has a single "/".
  done.saveto = folder.path() + "/";
  list_item(done);
  form().enable_buttons();

  tool_button("PlayAdvToolButton")->click();
  tool_button("OpenAdvToolButton")->click();
  const QString elsewhere = QString::fromStdString(folder.path()) + "/elsewhere";
  // The folder must exist, since the save box undoes a folder that does not exist and Open Video
  // would then get the old one.
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  child<DirectoryEdit>(form(), "SaveAdvDirectoryEdit")->setText(elsewhere);
  menu_entry("OpenVideoItem")->trigger();
  // Waits for all three openings before reading them by position.
  ASSERT_TRUE(process_until([&] { return recorder.opened.size() == 3; }));

  const QString base = QString::fromStdString(folder.path());
  EXPECT_EQ(recorder.opened[0].toLocalFile(), base + "/done clip.flv");
  EXPECT_EQ(recorder.opened[1].toLocalFile(), base + "/");
  // Open Video uses the folder in the save box, not the item's saveto that Browse used.
  EXPECT_EQ(recorder.opened[2].toLocalFile(), elsewhere);
}

TEST_F(ListCommandsTest, KeysAndDoubleClicksActOnTheSelectedRow) {
  UrlRecorder recorder;
  list("ready", testing::Reply{});
  TItem done = made("done");
  done.state = ItemState::kFinished;
  done.filename = "done.flv";
  list_item(done);
  list("gone", testing::Reply{});
  QTableView* view = child<QTableView>(form(), "MainListView");
  // The window must be shown and exposed so the key clicks reach the view and visualRect gives
  // real coordinates; a hidden view gives an empty rectangle.
  form().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));

  // Delete removes the selected row, as Remove does.
  select(2);
  // Row 2 is "gone", so two rows remain: "ready" at 0 and "done" at 1.
  QTest::keyClick(view, Qt::Key_Delete);
  ASSERT_EQ(listed().size(), 2u);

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
  // The state changes at once on the double click, before any byte arrives.
  EXPECT_EQ(item(0).status(), kStatusDownloading);
  ASSERT_TRUE(process_until([&] { return item(0).status() == kStatusFinished; }));
  // Starting it opened nothing.
  EXPECT_EQ(recorder.opened.size(), 1);
}

TEST_F(ListCommandsTest, ADownloadingRowShowsItsSpeedAndTimeLeft) {
  // The site sends a long stream steadily, 100 000 bytes a second.
  testing::Reply steady;
  // Blocks of 10000 bytes every 100 ms make 100000 bytes a second, so the 10,000,000-byte stream
  // takes about 100 seconds and is still running during every check.
  steady.block_bytes = 10000;
  steady.block_pause = std::chrono::milliseconds(100);
  list("slow", steady, 10000000);
  select(0);
  tool_button("StartAdvToolButton")->click();
  const QModelIndex row = form().list_model()->index(0, 0);
  menu_entry("VideoInfoItem")->trigger();
  T_InfoForm& info = windows->_InfoForm;
  // Time left appears only once there is a rate to estimate from, hence the longer 10-second wait.
  ASSERT_TRUE(process_until([&] { return !info.Left2->text().isEmpty(); }, 10000));
  EXPECT_TRUE(info.Speed2->text().endsWith("/s")) << info.Speed2->text().toStdString();
  const QString tooltip = row.data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(tooltip.contains("Speed: ")) << tooltip.toStdString();
  EXPECT_TRUE(tooltip.contains("Time left: ")) << tooltip.toStdString();

  tool_button("StopAdvToolButton")->click();
  // Stopping clears the speed label in the open info window.
  ASSERT_TRUE(process_until([&] { return info.Speed2->text().isEmpty(); }));
  // No speed any more; the row says why it ended instead.
  EXPECT_TRUE(process_until([&] { return row.data(Qt::ToolTipRole).toString() == "stopped"; }));
  // Hidden so the info window does not stay visible into later tests.
  info.hide();
}

TEST_F(ListCommandsTest, PlayPathCollapsesDoubledSeparators) {
  struct Case {
    const char* saveto;
    const char* filename;
    char separator;
    const char* path;
  };
  // The table fixes the exact results, including three separators giving "//clip.flv" and an empty
  // folder giving "/clip.flv".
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
  TItem clip = made("clip");
  // The test expects format 1 to show the "AVI for Windows (XVID + MP3)" caption; Length, views
  // and favorited are shown as stored.
  clip.format = 1;
  clip.Length = "00:12:34";
  clip.views = "1234";
  clip.favorited = "73";
  list_item(clip);
  menu_entry("VideoInfoItem")->trigger();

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
  // An item that has not failed shows an empty reason.
  EXPECT_EQ(info.Reason2->text(), "");
  info.hide();
}

TEST_F(ListCommandsTest, TextFromThePageIsShownAsPlainTextWithoutControls) {
  TItem hostile = made("x");
  hostile.link = "https://www.pelmora.com/videos/<b>x</b>";
  hostile.title = "<b>x</b>\x1b[2J";
  hostile.views = "<i>1</i>\x1b]0;owned\x07";
  hostile.favorited = "<u>73</u>";
  list_item(hostile);
  // Markup shows literally, and the control sequence after it is gone from the cell.
  EXPECT_EQ(cell(0, 0), "<b>x</b>");

  select(0);
  menu_entry("VideoInfoItem")->trigger();
  T_InfoForm& info = windows->_InfoForm;
  EXPECT_EQ(info.Link2->text(), "https://www.pelmora.com/videos/<b>x</b>");
  EXPECT_EQ(info.Views2->text(), "<i>1</i>");
  EXPECT_EQ(info.Favorited2->text(), "<u>73</u>");
  for (const QLabel* label : info.findChildren<QLabel*>()) {
    // Every value label in the info window ends in '2', and each must use plain text so markup
    // from a page is never rendered.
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
  // A 403 answer makes the download fail; the reason text comes from that status.
  list("clip", forbidden);
  select(0);
  tool_button("StartAdvToolButton")->click();
  ASSERT_TRUE(ended(item(0).thread_id));
  const QAbstractItemModel* model = form().list_model();
  // A failed row shows "Failed" in the progress column, and every column's tooltip carries the
  // same reason.
  ASSERT_TRUE(process_until([&] { return cell(0, ItemListModel::kProgress) == "Failed"; }));
  for (int column = 0; column < ItemListModel::kColumnCount; ++column) {
    EXPECT_EQ(model->data(model->index(0, column), Qt::ToolTipRole).toString(),
              "HTTP 403 Forbidden");
  }
  menu_entry("VideoInfoItem")->trigger();
  EXPECT_EQ(windows->_InfoForm.Reason2->text(), "HTTP 403 Forbidden");
  windows->_InfoForm.hide();

  // The unfinished download's own temporary file goes with its row; the user's files stay.
  folder.write("notes.txt", "mine");
  // The two names are the failed download's partial file and the user's own notes file.
  ASSERT_EQ(folder.names().size(), 2u);
  tool_button("RemoveAdvToolButton")->click();
  EXPECT_EQ(form().list_model()->rowCount(), 0);
  // Remove deletes only the row's own partial file and leaves the other file alone.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"notes.txt"});
}

TEST_F(ListCommandsTest, StartAllAndStopAllActOnEveryRowFromTheMenuAndTheKeys) {
  testing::Reply stall;
  stall.stall = true;
  list("one", stall);
  list("two", stall);
  TItem finished = made("done");
  finished.state = ItemState::kFinished;
  list_item(finished);
  // The commands on every row need no selected row.
  child<QTableView>(form(), "MainListView")->clearSelection();
  // With nothing selected, only Start all is enabled: no row is running and none has failed.
  form().enable_buttons();
  EXPECT_TRUE(menu_entry("StartAllItem")->isEnabled());
  EXPECT_FALSE(menu_entry("StopAllItem")->isEnabled());
  EXPECT_FALSE(menu_entry("RetryFailedItem")->isEnabled());
  EXPECT_EQ(menu_entry("StartAllItem")->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(menu_entry("StopAllItem")->shortcut(), QKeySequence("Ctrl+Shift+T"));
  EXPECT_EQ(menu_entry("RetryFailedItem")->shortcut(), QKeySequence("Ctrl+Shift+R"));

  form().show();
  // Shortcuts fire only in the active window, so the test waits for activation before sending
  // keys.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  QTest::keyClick(&form(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  // States change as soon as the key is handled; the finished row is left as it is.
  EXPECT_EQ(item(0).state, ItemState::kDownloading);
  EXPECT_EQ(item(1).state, ItemState::kDownloading);
  EXPECT_EQ(item(2).state, ItemState::kFinished);
  // Each stream is asked for exactly once, so Start all started each row a single time.
  ASSERT_TRUE(process_until([&] {
    return site.requests_for("/v/one.mp4").size() == 1 &&
           site.requests_for("/v/two.mp4").size() == 1;
  }));
  EXPECT_FALSE(menu_entry("StartAllItem")->isEnabled());
  EXPECT_TRUE(menu_entry("StopAllItem")->isEnabled());

  QTest::keyClick(&form(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  // Stop all leaves rows stopped, unlike the single Stop, which returns a row to ready.
  EXPECT_EQ(item(0).state, ItemState::kStopped);
  EXPECT_EQ(item(1).state, ItemState::kStopped);
  EXPECT_EQ(item(2).state, ItemState::kFinished);

  // Stopped rows start again from the menu, and stop from it.
  menu_entry("StartAllItem")->trigger();
  EXPECT_EQ(item(0).state, ItemState::kDownloading);
  EXPECT_EQ(item(1).state, ItemState::kDownloading);
  menu_entry("StopAllItem")->trigger();
  EXPECT_EQ(item(0).state, ItemState::kStopped);
  EXPECT_EQ(item(1).state, ItemState::kStopped);
}

TEST_F(ListCommandsTest, RetryFailedResumesEveryFailedRowAndLeavesTheOthers) {
  // The stream stops sending at 2,000 of its 5,000 bytes; the next try is refused;
  // the one after that sends what is asked for.
  testing::Reply cut;
  cut.generated_size = 5000;
  cut.content_type = "video/mp4";
  cut.headers = {{"ETag", "\"v1\""}};
  cut.stall_after = 2000;
  testing::Reply refused;
  refused.status = 400;
  testing::Reply whole = cut;
  whole.stall_after = -1;
  // One reply per request in order: 2000 of 5000 bytes then a stall, a refusal with status 400,
  // then the full stream with the same ETag.
  site.on_sequence("/v/cut.mp4", {cut, refused, whole});
  list_item(made("cut", site.http_url("cdn.pelmora.com", "/v/cut.mp4"), 5000));
  list("ready", testing::Reply{});

  select(0);
  tool_button("StartAdvToolButton")->click();
  // 2000 of 5000 bytes is 40%, so the cut-off point has been reached before Stop.
  ASSERT_TRUE(process_until([&] { return cell(0, ItemListModel::kProgress) == "40%"; }));
  tool_button("StopAdvToolButton")->click();
  ASSERT_TRUE(ended(item(0).thread_id));
  tool_button("StartAdvToolButton")->click();
  ASSERT_TRUE(ended(item(0).thread_id));
  // The second try gets the 400, fails, and keeps the 2000 bytes already on disk.
  ASSERT_EQ(item(0).state, ItemState::kFailed);
  EXPECT_TRUE(item(0).partial_kept);
  // Refreshes the commands' enabled state from the items, so Retry failed sees the failed row.
  form().show_changes();
  EXPECT_TRUE(menu_entry("RetryFailedItem")->isEnabled());

  menu_entry("RetryFailedItem")->trigger();
  // Retry failed acts only on failed rows, so the ready row is not started.
  EXPECT_EQ(item(1).state, ItemState::kReady);
  ASSERT_TRUE(ended(item(0).thread_id));
  EXPECT_EQ(item(0).state, ItemState::kFinished);
  const auto gets = site.requests_for("/v/cut.mp4");
  ASSERT_EQ(gets.size(), 3u);
  // The retry resumes from the kept 2000 bytes and sends the ETag in If-Range, which lets the
  // server send the whole stream if it has changed.
  EXPECT_EQ(gets.back().range, "bytes=2000-");
  EXPECT_EQ(gets.back().if_range, "\"v1\"");
  // The kept part joined with the rest must equal the full 5000-byte body.
  EXPECT_EQ(folder.read(item(0).filename), testing::TestSite::generated_body(5000));
  form().show_changes();
  // No failed row remains, so the entry is disabled again.
  EXPECT_FALSE(menu_entry("RetryFailedItem")->isEnabled());
}

}  // namespace
}  // namespace pelmora

#include "list_commands_test.moc"
