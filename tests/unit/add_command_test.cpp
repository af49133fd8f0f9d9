/*
 * Tests the two halves of adding a link. begin_add takes the typed text, trims it and checks it
 * against the item list and the sites it recognises. It then either appends a new item and returns
 * its nonzero key, or refuses through the MessageSink. finish_add later takes the list, that key
 * and the AddChoices, and either removes the item with a failure cause or cleans its title, names
 * its file and returns its row. Each case builds its own ItemList, so no state passes between
 * cases.
 */
#include "download/add_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list/row_texts.h"

namespace pelmora {
namespace {

// The one refusal text every refused case expects, whether the link is a duplicate or not a video
// page.
constexpr const char* kRefused = "No video to download or link already in list";

// Keeps every error text in order, so a test can count the messages and check the last one.
class RecordingSink : public MessageSink {
 public:
  void show_error(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

TEST(AddCommand, BeginTrimsRecognisesAndRefusesDuplicatesAndSitesWithoutGrabber) {
  // typed is the raw input; accepted, the message count and the cause are what begin_add must
  // produce from it.
  struct Case {
    const char* name;
    std::string typed;
    bool accepted;
    std::size_t messages;
    FailureCause cause;
  };
  using enum FailureCause;
  // The first case carries a leading space and tab and a trailing space, CR and LF; the checks on
  // request.link below show they are trimmed away.
  const std::vector<Case> cases{
      {"a new page, trimmed", " \t https://www.pelmora.com/videos/new \r\n", true, 0, kNone},
      {"the listed item's current link", "https://www.pelmora.com/videos/moved-here", false, 1,
       kAlreadyListed},
      // The first address of a redirected item is no longer its link.
      {"the listed item's first address", "https://www.pelmora.com/videos/old", true, 0, kNone},
      {"a service without page grabber", "https://www.youtube.com/watch?v=abc", false, 1,
       kNotVideo},
      // Two rows pass, so the second item sees the first as a duplicate.
      {"a link that passes two rows", "https://www.pelmora.com/videos/x?f=www.xvideos.com/video",
       false, 1, kNotVideo},
      {"no site at all", "https://example.com/videos/1", false, 1, kNotVideo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemList items;
    // Each case starts from one finished item whose link is the "moved-here" address, so
    // duplicates are judged against this entry.
    items.add_item(34, "https://www.pelmora.com/videos/moved-here");
    items.modify_last([](TItem& item) { item.state = ItemState::kFinished; });
    RecordingSink sink;

    const AddRequest request = begin_add(c.typed, items, sink);

    EXPECT_EQ(request.accepted, c.accepted);
    EXPECT_EQ(request.cause, c.cause);
    // An accepted request carries a nonzero key and a refused one carries zero, so the key alone
    // tells the outcome.
    EXPECT_EQ(request.key != 0, c.accepted);
    ASSERT_EQ(sink.messages.size(), c.messages);
    if (!c.accepted) {
      EXPECT_EQ(sink.messages.back(), kRefused);
    }
    // Acceptance appends exactly one item, and the first item is never changed, whatever was
    // typed.
    ASSERT_EQ(items.size(), c.accepted ? 2u : 1u);
    EXPECT_EQ(items.item_at(0)->link, "https://www.pelmora.com/videos/moved-here");
    EXPECT_EQ(request.link.front(), 'h');
    EXPECT_NE(request.link.back(), '\n');
    if (c.accepted) {
      EXPECT_EQ(items.item_at(1)->link, request.link);
      // The new item gets the same 34 as the listed item, since both addresses are on the same
      // site.
      EXPECT_EQ(items.item_at(1)->server, 34);
    }
  }
}

TEST(AddCommand, FinishDropsAnUntitledItemAndListsACleanedOne) {
  struct Case {
    const char* title;
    bool listed;
    const char* cleaned;
    const char* filename;
  };
  // Worked examples: an empty title drops the item; " A: \"b\" - c/d? <e> " becomes "A b  cd <e>";
  // ".profile\x01" keeps its dot in the title but loses it in the file name.
  const std::vector<Case> cases{
      {"", false, "", ""},
      {" A: \"b\" - c/d? <e> ", true, "A b  cd <e>", "A b  cd <e>"},
      // The file-name rule falls back to the page address for an emptied title.
      {"YouTube", true, "", "1"},
      {".profile\x01", true, ".profile", "profile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ItemList items;
    items.add_item(34, "https://www.pelmora.com/videos/1");
    items.modify_last([&c](TItem& item) { item.title = c.title; });

    // The format 3 and the empty folder given here reappear unchanged on the listed item.
    const FinishedAdd finished =
        finish_add(items, items.entry_at(0)->key, AddChoices{3, "", false});
    const std::optional<std::size_t> row = finished.index;

    ASSERT_EQ(row.has_value(), c.listed);
    EXPECT_EQ(finished.cause, c.listed ? FailureCause::kNone : FailureCause::kNotVideo);
    ASSERT_EQ(items.size(), c.listed ? 1u : 0u);
    if (c.listed) {
      const ItemList::Entry entry = *items.entry_at(*row);
      EXPECT_EQ(entry.item.title, c.cleaned);
      EXPECT_EQ(entry.item.filename, c.filename);
      EXPECT_EQ(entry.item.format, 3);
      EXPECT_EQ(entry.item.saveto, "");
      EXPECT_EQ(entry.item.status(), kStatusReady);
      EXPECT_TRUE(entry.listed());
      // row_texts builds the list row from the entry; its caption is the cleaned title and a fresh
      // item shows "0%".
      EXPECT_EQ(row_texts(entry, '.').caption, c.cleaned);
      EXPECT_EQ(row_texts(entry, '.').progress, "0%");
    }
  }
}

TEST(AddCommand, FinishNamesTheFileByTheTemplateWithSafeFields) {
  ItemList items;
  // The address hides an encoded slash ("..%2F") and the title climbs folders with "../"; neither
  // may lead the saved file out of "/videos".
  items.add_item(34, "https://www.pelmora.com/videos/..%2F/cat-12?x=1");
  items.modify_last([](TItem& item) {
    item.title = "../../.bashrc";
    item.url = "https://cdn.pelmora.com/cat.flv";
    item.url_hq = "https://cdn.pelmora.com/cat-hd.flv";
  });
  AddChoices choices{1, "/videos", true, false};
  // With this template the quality and id become folders and the title becomes the file name, so
  // "../../.bashrc" ends up as "bashrc" in "/videos/720p/cat-12".
  choices.name_template = NameTemplate("{quality}/{id}/{title}.{ext}");

  const FinishedAdd finished = finish_add(items, items.entry_at(0)->key, choices);

  ASSERT_TRUE(finished.index.has_value());
  const TItem item = *items.item_at(0);
  EXPECT_EQ(item.saveto, "/videos/720p/cat-12");
  EXPECT_EQ(item.filename, "bashrc");
  // With these choices, the chosen download address is replaced by url_hq.
  EXPECT_EQ(item.url, item.url_hq);
}

TEST(AddCommand, FinishDropsAFailedGrabWithItsCause) {
  ItemList items;
  items.add_item(34, "https://www.pelmora.com/videos/gone");
  const ItemKey key = items.entry_at(0)->key;
  // A cause and reason recorded in the item's progress mark a failed grab; finish_add removes the
  // item and reports both unchanged.
  items.update(key, [](TItem&, ItemProgress& progress) {
    progress.cause = FailureCause::kServer;
    progress.reason = "HTTP 404 Not Found";
  });

  const FinishedAdd finished = finish_add(items, key, AddChoices{});

  EXPECT_FALSE(finished.index.has_value());
  EXPECT_EQ(finished.cause, FailureCause::kServer);
  EXPECT_EQ(finished.reason, "HTTP 404 Not Found");
  EXPECT_EQ(items.size(), 0u);
}

}  // namespace
}  // namespace pelmora
