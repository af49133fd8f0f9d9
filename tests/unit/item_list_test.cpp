/*
 * Tests ItemList, which keeps download items in order and reports each change to an events object
 * set with set_events. Items are added with add_item, changed by index with modify_at or
 * modify_last, or by run identifier with modify_by_thread. They are read back through entry_at,
 * item_at and snapshot, and row_texts turns an entry into the caption, size and progress texts of
 * its row. RecordingEvents stores every event, so tests compare them by kind, key, state and row.
 */
#include "list/item_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "list/row_texts.h"
#include "recording_events.h"

namespace pelmora {
namespace {

using testing::RecordingEvents;
using Kind = RecordingEvents::Kind;

// Appends an item with a row, the way a successful Add leaves it.
void add_listed(ItemList& items, const std::string& title, std::int64_t size) {
  // The title is part of the link, so each call with a new title makes an item with a link of its
  // own.
  items.add_item(34, "https://www.pelmora.com/videos/" + title);
  items.modify_last([&](TItem& item) {
    item.title = title;
    item.size = size;
    item.state = ItemState::kReady;
  });
}

std::vector<std::string> captions(const ItemList& items) {
  std::vector<std::string> result;
  // Reads from a snapshot, so the captions follow the list's order at the moment of the call.
  for (const ItemList::Entry& entry : items.snapshot()) {
    result.push_back(row_texts(entry, '.').caption);
  }
  return result;
}

TEST(ItemList, NewItemHasOnlyServerAndLink) {
  ItemList items;
  EXPECT_TRUE(items.add_item(34, "https://www.pelmora.com/videos/a"));
  const auto entry = items.entry_at(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->item.server, 34);
  EXPECT_EQ(entry->item.link, "https://www.pelmora.com/videos/a");
  EXPECT_EQ(entry->item.thread_id, 0u);
  EXPECT_EQ(entry->item.status(), kStatusNew);
  EXPECT_TRUE(entry->item.title.empty());
  EXPECT_FALSE(entry->listed());
}

TEST(ItemList, RowTextsShowTitleSizeAndNoProgress) {
  struct Case {
    std::int64_t size;
    const char* size_text;
  };
  // A size of -1 reads as "chunked", and 1536 rounds to "2 Kb". A freshly listed item always shows
  // 0% progress.
  const std::vector<Case> cases{{-1, "chunked"}, {0, "0 b"}, {1536, "2 Kb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ItemList items;
    add_listed(items, "Cat", c.size);
    EXPECT_EQ(row_texts(*items.entry_at(0), '.'), (RowTexts{"Cat", c.size_text, "0%"}));
  }
}

TEST(ItemList, RemovingAnElementMovesTheLaterOnesUp) {
  ItemList items;
  add_listed(items, "first", 1);
  add_listed(items, "second", 2);
  add_listed(items, "third", 3);
  // Each removal shifts the later elements down one index, so index 1 below names "third", not
  // "second".
  items.remove_at(0);
  EXPECT_EQ(captions(items), (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(items.item_at(0)->title, "second");
  EXPECT_EQ(items.item_at(1)->title, "third");
  items.remove_at(1);
  EXPECT_EQ(captions(items), (std::vector<std::string>{"second"}));
  items.remove_at(0);
  EXPECT_EQ(items.size(), 0u);
}

TEST(ItemList, DropLastRollsBackTheNewestElement) {
  ItemList items;
  add_listed(items, "kept", 1);
  items.add_item(34, "https://www.pelmora.com/videos/new");
  // drop_last takes off only the item added last, here the unlisted one, and leaves earlier rows
  // as they were.
  items.drop_last();
  EXPECT_EQ(captions(items), (std::vector<std::string>{"kept"}));
}

TEST(ItemList, FindsTheFirstElementOfARun) {
  ItemList items;
  add_listed(items, "a", 1);
  add_listed(items, "b", 1);
  add_listed(items, "c", 1);
  // Two elements share run 7. find_by_thread gives the lower index, and that index follows the
  // removal before it.
  items.modify_at(1, [](TItem& item) { item.thread_id = 7; });
  items.modify_at(2, [](TItem& item) { item.thread_id = 7; });
  EXPECT_EQ(items.find_by_thread(7), 1u);
  EXPECT_FALSE(items.find_by_thread(8));
  items.remove_at(0);
  EXPECT_EQ(items.find_by_thread(7), 0u);
}

// A worker whose element was removed, or restarted under a new run identifier,
// must leave the list alone.
TEST(ItemList, ModifyByThreadTouchesNothingOnceTheRunIsGone) {
  RecordingEvents events;
  ItemList items;
  items.set_events(&events);
  add_listed(items, "removed", 1);
  add_listed(items, "restarted", 1);
  items.modify_at(0, [](TItem& item) { item.thread_id = 1; });
  items.modify_at(1, [](TItem& item) { item.thread_id = 2; });
  items.remove_at(0);
  // The survivor, now at index 0, gets run 3, so runs 1 and 2 no longer name any element.
  items.modify_at(0, [](TItem& item) { item.thread_id = 3; });
  const auto before = items.snapshot();
  events.clear();

  bool called = false;
  const auto change = [&called](TItem& item, ItemProgress& progress) {
    called = true;
    item.state = ItemState::kFinished;
    progress.percent = 100;
  };
  EXPECT_FALSE(items.modify_by_thread(1, change));
  EXPECT_FALSE(items.modify_by_thread(2, change));
  // Zero, the run identifier of a fresh item, matches nothing here either.
  EXPECT_FALSE(items.modify_by_thread(0, change));
  EXPECT_FALSE(called);
  const auto after = items.snapshot();
  ASSERT_EQ(after.size(), 1u);
  // Row texts, status and the empty event log together show that a missed run left the list
  // untouched.
  EXPECT_EQ(row_texts(after[0], '.'), row_texts(before[0], '.'));
  EXPECT_EQ(after[0].item.status(), kStatusReady);
  EXPECT_TRUE(events.events().empty());
}

TEST(ItemList, EventsTellAddedChangedEndedAndRemovedByKey) {
  RecordingEvents events;
  ItemList items;
  items.set_events(&events);
  add_listed(items, "a", -1);
  add_listed(items, "b", 1);
  // Keys are read before the removal: events name elements by key, because indexes shift.
  const ItemKey key_a = items.entry_at(0)->key;
  const ItemKey key_b = items.entry_at(1)->key;
  const auto added = events.of_kind(Kind::kAdded);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1].key, key_b);
  // The kAdded event for b already carries the title and size set by modify_last.
  EXPECT_EQ(added[1].row, (RowTexts{"b", "1 b", "0%"}));

  using Event = RecordingEvents::Event;
  items.modify_at(1, [](TItem& item) { item.thread_id = 5; });
  items.remove_at(0);
  // The removal is reported under a's key with an empty row.
  EXPECT_EQ(events.events().back(), (Event{Kind::kRemoved, key_a, ItemState::kGrabbing, {}}));
  // Clearing leaves only the events of the modify_by_thread calls below to compare.
  events.clear();
  EXPECT_TRUE(items.modify_by_thread(5, [](TItem& item, ItemProgress& progress) {
    item.state = ItemState::kDownloading;
    progress.percent = 42;
  }));
  EXPECT_TRUE(items.modify_by_thread(5, [](TItem& item, ItemProgress& progress) {
    item.state = ItemState::kFinished;
    progress.percent = 100;
  }));
  // Unchanged figures are not announced again.
  EXPECT_TRUE(items.modify_by_thread(5, [](TItem&, ItemProgress&) {}));

  // Each call that changes the state or progress gives one kChanged event. Reaching kFinished adds
  // a kEnded event right after it, and the third call, which changed nothing, adds none.
  const std::vector<Event> expected{
      {Kind::kChanged, key_b, ItemState::kDownloading, {"b", "1 b", "42%"}},
      {Kind::kChanged, key_b, ItemState::kFinished, {"b", "1 b", "100%"}},
      {Kind::kEnded, key_b, ItemState::kFinished, {"b", "1 b", "100%"}},
  };
  EXPECT_EQ(events.events(), expected);
}

}  // namespace
}  // namespace pelmora
