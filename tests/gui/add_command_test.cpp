// The Add command of the window against the local test site: a good page, the refused
// links, the title clean-up, the wait dialog with its Stop, the grab's own messages,
// the HQ box and autostart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "list/link_recognition.h"
#include "main/wait_form.h"
#include "main/window_style.h"
#include "util/format_helpers.h"
#include "window_fixture.h"

namespace pelmora {
namespace {

using testing::child;
using testing::process_until;

// The message shown for every link the Add command refuses, duplicates and other sites alike.
const QString kRefused = QStringLiteral("No video to download or link already in list");

// Uses the WindowTest window, local site, save folder and the list of shown messages that the
// tests below inspect.
class AddCommandTest : public testing::WindowTest {};

TEST_F(AddCommandTest, AGoodPageIsListedSelectedAndReadyWhileTheGrabHeldTheListStill) {
  // Format index 3 is picked so that the new item can be checked to take its format from this
  // combo box.
  child<QComboBox>(form(), "AviAdvComboBox")->setCurrentIndex(3);
  Page page;
  // The page answers after 300 ms, so the 150 ms timer below fires while the grab is still
  // waiting.
  page.page_delay = std::chrono::milliseconds(300);
  const std::string link = serve("cat", page);

  // Looks at the window while the grab runs.
  bool wait_shown = false;
  bool add_enabled = true;
  bool link_enabled = true;
  bool proxy_enabled = true;
  // add() returns only after the grab, and this timer fires inside it, so these values record the
  // window during the grab.
  QTimer::singleShot(150, [&] {
    wait_shown = windows->_waitForm.isVisible();
    add_enabled = tool_button("AddAdvToolButton")->isEnabled();
    link_enabled = child<QLineEdit>(form(), "LinkAdvLUEdit")->isEnabled();
    proxy_enabled = windows->_proxyForm.findChild<QCheckBox*>("ProxyCheckBox")->isEnabled();
  });
  // The blanks and tab around the link are stripped: the link box afterwards holds the bare link.
  add("  " + link + " \t");

  EXPECT_TRUE(wait_shown);
  EXPECT_FALSE(add_enabled);
  EXPECT_FALSE(link_enabled);
  EXPECT_FALSE(proxy_enabled);
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  EXPECT_EQ(child<QLineEdit>(form(), "LinkAdvLUEdit")->text().toStdString(), link);
  EXPECT_FALSE(windows->_waitForm.isVisible());
  EXPECT_TRUE(tool_button("AddAdvToolButton")->isEnabled());
  EXPECT_TRUE(windows->_proxyForm.findChild<QCheckBox*>("ProxyCheckBox")->isEnabled());

  ASSERT_EQ(listed().size(), 1u);
  const TItem added = item(0);
  EXPECT_EQ(added.title, "Funny cat");
  EXPECT_EQ(added.filename, "Funny cat");
  EXPECT_EQ(added.status(), kStatusReady);
  // The item takes the combo box's format and the fixture's save folder; 5000 bytes is the stream
  // size a default page serves.
  EXPECT_EQ(added.format, 3);
  EXPECT_EQ(added.saveto, folder.path());
  EXPECT_EQ(added.size, 5000);
  EXPECT_EQ(cell(0, 0), "Funny cat");
  EXPECT_EQ(cell(0, 1).toStdString(), FmtFileSize(5000, '.'));
  EXPECT_EQ(cell(0, 2), "0%");
  // The new row is selected, so Start and Remove are enabled, while Stop is not because nothing is
  // running.
  EXPECT_EQ(form().selected_row(), 0);
  EXPECT_TRUE(tool_button("StartAdvToolButton")->isEnabled());
  EXPECT_TRUE(tool_button("RemoveAdvToolButton")->isEnabled());
  EXPECT_FALSE(tool_button("StopAdvToolButton")->isEnabled());
}

TEST_F(AddCommandTest, ANewRowInAFullListIsScrolledIntoView) {
  form().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
  std::vector<ItemView> kept;
  // Forty kept rows push the added row, index 40, well below the top of a list scrolled to its
  // start.
  for (int i = 0; i < 40; ++i) {
    TItem made;
    made.server = kPelmoraServer;
    made.link = "https://www.pelmora.com/videos/kept-" + std::to_string(i);
    made.title = "kept " + std::to_string(i);
    made.filename = made.title;
    made.saveto = folder.path();
    made.size = 10;
    made.state = ItemState::kReady;
    kept.push_back({0, made, {}});
  }
  form().list_items(kept);
  auto* list = child<QTableView>(form(), "MainListView");
  list->scrollToTop();

  add(serve("last"));
  ASSERT_EQ(listed().size(), 41u);
  ASSERT_EQ(form().selected_row(), 40);
  // The whole row shows, not only a part of it.
  const auto row = [&] { return list->visualRect(list->model()->index(40, 0)); };
  // The scroll may land after add() returns, so the whole-row check is polled for up to 5000 ms.
  EXPECT_TRUE(process_until([&] { return list->viewport()->rect().contains(row()); }, 5000))
      << row().y() << " of " << list->viewport()->height();
}

TEST_F(AddCommandTest, RefusedLinksShowTheirMessagesAndLeaveTheListAsItWas) {
  const std::string listed_page = serve("listed");
  add(listed_page);
  ASSERT_EQ(listed().size(), 1u);
  // The message for a pelmora.com address that is not a video page, followed by the example
  // address.
  const QString invalid = QStringLiteral("Invalid link. Example: ") +
                          QString::fromUtf8(kExampleAddress.data(), kExampleAddress.size());

  struct Case {
    const char* name;
    std::string typed;
    QStringList messages;
  };
  // Only the pelmora.com page that is not a video page shows the invalid message before the
  // refusal; the other cases show the refusal alone.
  const std::array kCases{
      Case{"duplicate", listed_page, {kRefused}},
      Case{"duplicate with spaces", "   " + listed_page + "  ", {kRefused}},
      Case{"unknown site", "http://www.example.com/videos/1", {kRefused}},
      Case{"another service", "http://www.xvideos.com/video123", {kRefused}},
      Case{"the prompt", "  Copy web page address (URL) here", {kRefused}},
      Case{"not a video page", "http://www.pelmora.com/about", {invalid, kRefused}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    add(c.typed);
    EXPECT_EQ(shown, c.messages);
    // After each refused Add, the list and the view's model both still hold only the first item.
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(item(0).link, listed_page);
    EXPECT_EQ(form().list_model()->rowCount(), 1);
  }
  // Only the page of the first Add was fetched.
  EXPECT_EQ(site.requests_for("/videos/listed").size(), 1u);
}

TEST_F(AddCommandTest, TheTitleIsCleanedBeforeItBecomesCaptionAndFileName) {
  struct Case {
    const char* page_title;
    const char* cleaned;
    const char* filename;
  };
  // Colons, slashes, backslashes, hyphens, quotes, stars, pipes and question marks are removed,
  // and "youtube" in any case is dropped. The blanks around removed text stay, so "Cat: a/b -
  // "c"?" gives "Cat ab  c" with two blanks, while edge blanks are trimmed. Angle brackets and
  // accented letters are kept.
  constexpr std::array kCases{
      Case{"Cat: a/b - \"c\"?", "Cat ab  c", "Cat ab  c"},
      Case{"My YouTube clip", "My  clip", "My  clip"},
      Case{"youTUBE star youtube", "star", "star"},
      Case{"a <tag> b", "a <tag> b", "a <tag> b"},
      Case{"back\\slash*star|pipe", "backslashstarpipe", "backslashstarpipe"},
      Case{"\u00dcn\u00efc\u00f6d\u00e9 \u2014 ok", "\u00dcn\u00efc\u00f6d\u00e9 \u2014 ok",
           "\u00dcn\u00efc\u00f6d\u00e9 \u2014 ok"},
      // An emptied title leaves the file the page address's last segment.
      Case{"\"*|?", "", "title6"},
  };
  // Each case is served at its own page, title0 to title6, so the emptied seventh title falls back
  // to "title6", its address's last segment.
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.page_title);
    Page page;
    page.title = c.page_title;
    add(serve("title" + std::to_string(i), page));
    ASSERT_EQ(listed().size(), i + 1);
    const TItem added = item(i);
    EXPECT_EQ(added.title, c.cleaned);
    EXPECT_EQ(added.filename, c.filename);
    EXPECT_EQ(cell(static_cast<int>(i), 0).toStdString(), c.cleaned);
    EXPECT_EQ(form().selected_row(), static_cast<int>(i));
  }
  // A title that the clean-up emptied allows no command, not even Remove.
  EXPECT_FALSE(tool_button("StartAdvToolButton")->isEnabled());
  EXPECT_FALSE(tool_button("RemoveAdvToolButton")->isEnabled());
  // Not even the emptied title showed a message.
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

TEST_F(AddCommandTest, StopDuringAStalledGrabAbortsItsRequestAndDropsTheItemWithoutAMessage) {
  Page page;
  // The page request never gets an answer, so the grab waits until Stop aborts it.
  page.page_stalls = true;
  const std::string link = serve("stalled", page);
  // Stop is pressed once the page request is under way; the click returns when the
  // dialog is done with it.
  std::optional<std::chrono::steady_clock::duration> stop_took;
  QTimer press;
  // Polled every 10 ms, Stop is clicked only once the dialog is up and the site has seen the page
  // request, and the click is timed.
  QObject::connect(&press, &QTimer::timeout, [&] {
    if (windows->_waitForm.isVisible() && !site.requests_for("/videos/stalled").empty()) {
      press.stop();
      const auto pressed = std::chrono::steady_clock::now();
      windows->_waitForm.Stop1AdvToolButton->click();
      stop_took = std::chrono::steady_clock::now() - pressed;
    }
  });
  press.start(10);
  add(link);
  press.stop();

  // The request was aborted at once: the grab ended within the click, far from the
  // dialog's own limit of ten seconds, and the site saw the connection closed.
  ASSERT_TRUE(stop_took.has_value());
  EXPECT_LT(*stop_took, std::chrono::seconds(5));
  EXPECT_TRUE(form().session().wait_all(std::chrono::steady_clock::now()));
  EXPECT_TRUE(process_until([&] { return site.stalls_closed_by_client("/videos/stalled") == 1; }));
  EXPECT_EQ(listed().size(), 0u);
  EXPECT_EQ(form().list_model()->rowCount(), 0);
  EXPECT_FALSE(windows->_waitForm.isVisible());
  // Stop is enabled again once the dialog is done, ready for the next grab.
  EXPECT_TRUE(windows->_waitForm.Stop1AdvToolButton->isEnabled());
  EXPECT_TRUE(tool_button("AddAdvToolButton")->isEnabled());
  // No box comes from the aborted request, also not later: the grab has ended, and a
  // worker's box is shown before the worker goes on, so whatever it sent is handled now.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();

  // The next Add works as usual.
  add(serve("next"));
  ASSERT_EQ(listed().size(), 1u);
  EXPECT_EQ(item(0).title, "Funny cat");
}

TEST_F(AddCommandTest, TheGrabsMessageIsShownByTheWindowWhileTheGrabWaits) {
  testing::SamplePage page;
  page.title = "No streams";
  site.on("/videos/empty", testing::html(testing::make_pelmora_page(page)));
  // The page has a title but no streams, so the grab fails at the stream address after the title
  // is known.
  add(site.http_url("www.pelmora.com", "/videos/empty"));

  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Error getting flv URL")) << shown[0].toStdString();
  // The page had a title, so the item is listed, without a stream address.
  ASSERT_EQ(listed().size(), 1u);
  EXPECT_EQ(item(0).url, "");
}

TEST_F(AddCommandTest, TheHqBoxTakesTheHdStreamWhenThePageHasOne) {
  struct Case {
    const char* name;
    bool hq;
    std::int64_t hd_size;
    std::int64_t expected_size;
    bool hd_url;
  };
  // An hd_size of -1 gives a page without an HD stream. The HD size and address are taken only
  // when the box is ticked and HD exists; otherwise the 5000-byte default stream is used.
  constexpr std::array kCases{
      Case{"ticked, with HD", true, 12345, 12345, true},
      Case{"ticked, without HD", true, -1, 5000, false},
      Case{"not ticked", false, 12345, 5000, false},
  };
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.name);
    child<QCheckBox>(form(), "HQCheckBox")->setChecked(c.hq);
    const std::string name = "hq" + std::to_string(i);
    Page page;
    page.hd_size = c.hd_size;
    add(serve(name, page));
    ASSERT_EQ(listed().size(), i + 1);
    const TItem added = item(i);
    EXPECT_EQ(added.size, c.expected_size);
    // The HD stream is served under /v/<name>-hd.mp4, so the address ending tells which stream was
    // taken.
    EXPECT_EQ(added.url.ends_with("/v/" + name + "-hd.mp4"), c.hd_url) << added.url;
    EXPECT_EQ(cell(static_cast<int>(i), 1).toStdString(), FmtFileSize(c.expected_size, '.'));
  }
}

TEST_F(AddCommandTest, AutostartStartsTheNewItemOnlyWhenTicked) {
  add(serve("manual"));
  ASSERT_EQ(listed().size(), 1u);
  EXPECT_EQ(item(0).status(), kStatusReady);
  EXPECT_TRUE(tool_button("StartAdvToolButton")->isEnabled());

  child<QCheckBox>(form(), "AutoCheckBox")->setChecked(true);
  Page page;
  // A 20000-byte stream tells the downloaded file apart from the 5000-byte default.
  page.stream_size = 20000;
  add(serve("auto", page));
  ASSERT_EQ(listed().size(), 2u);
  EXPECT_EQ(form().selected_row(), 1);
  // With autostart, the new item has left Ready and holds a worker thread, while the first item
  // stays Ready.
  EXPECT_NE(item(1).status(), kStatusReady);
  EXPECT_NE(item(1).thread_id, 0u);
  EXPECT_EQ(item(0).status(), kStatusReady);
  ASSERT_TRUE(process_until([&] { return item(1).status() == kStatusFinished; }));
  EXPECT_TRUE(process_until([&] { return cell(1, 2) == "100%"; }));
  // The file is saved under the cleaned title with .flv, and its full 20000 bytes show that the
  // download completed.
  EXPECT_EQ(folder.read("Funny cat.flv").size(), 20000u);
}

TEST_F(AddCommandTest, TheWaitDialogIsFramelessOnTopCentredAndTakesTheMainPanelsColour) {
  T_waitForm& wait = windows->_waitForm;
  EXPECT_TRUE(wait.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The dialog keeps a fixed size of 325 by 79.
  EXPECT_EQ(wait.size(), QSize(325, 79));

  // Moving the main window first shows that centring follows its present place.
  form().move(40, 30);
  set_panel_colour(child<QFrame>(form(), "AdvPanel1"), QColor(10, 20, 30));
  wait.show();
  // FormActivate centres the dialog on the main window and copies AdvPanel1's colour into its
  // right panel, as the checks below show.
  wait.FormActivate();
  EXPECT_EQ(wait.geometry().center(), form().geometry().center());
  EXPECT_EQ(panel_colour(wait.RightAdvPanel), QColor(10, 20, 30));
  wait.hide();

  // The next showing takes the colour of that moment.
  set_panel_colour(child<QFrame>(form(), "AdvPanel1"), QColor(200, 100, 50));
  wait.show();
  wait.FormActivate();
  EXPECT_EQ(panel_colour(wait.RightAdvPanel), QColor(200, 100, 50));
  wait.hide();
}

}  // namespace
}  // namespace pelmora
