/*
 * Checks that enable_buttons maps the selected list entry to five flags (start, stop, remove,
 * play, browse) by the item's state. It turns every flag off when there is no entry or the item
 * has no title.
 */
#include "list/enable_buttons.h"

#include "list/item_list.h"

#include <gtest/gtest.h>

#include <array>

namespace pelmora {
namespace {

TEST(EnableButtons, FollowsTheStatusOfTheSelectedItem) {
  struct Case {
    const char* title;
    ItemState state;
    ButtonStates states;
  };
  // Fields: start, stop, remove, play, browse.
  constexpr std::array cases{
      Case{"Cat", ItemState::kGrabbing, {false, false, true, false, false}},
      Case{"Cat", ItemState::kReady, {true, false, true, false, false}},
      Case{"Cat", ItemState::kFailed, {true, false, true, false, false}},
      Case{"Cat", ItemState::kStopped, {true, false, true, false, false}},
      Case{"Cat", ItemState::kDownloading, {false, true, false, false, false}},
      Case{"Cat", ItemState::kConverting, {false, true, false, false, false}},
      Case{"Cat", ItemState::kFinished, {false, false, true, true, true}},
      Case{"", ItemState::kReady, {}},
      Case{"", ItemState::kFinished, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " state " + std::to_string(static_cast<int>(c.state)));
    // Two items are added so that the one under test is the second, read back with entry_at(1).
    ItemList items;
    items.add_item(34, "https://www.pelmora.com/videos/a");
    items.add_item(34, "https://www.pelmora.com/videos/b");
    items.modify_at(1, [&c](TItem& item) {
      item.title = c.title;
      item.state = c.state;
    });
    EXPECT_EQ(enable_buttons(items.entry_at(1)), c.states);
  }
}

TEST(EnableButtons, DisablesEverythingWithoutASelectedElement) {
  ItemList items;
  items.add_item(34, "https://www.pelmora.com/videos/a");
  items.modify_at(0, [](TItem& item) {
    item.title = "Cat";
    item.state = ItemState::kFinished;
  });
  EXPECT_EQ(enable_buttons(std::nullopt), ButtonStates{});
  // An index past the end gives the same all-off flags as no selection. This holds both after
  // adding one item and after removing the only one.
  EXPECT_EQ(enable_buttons(items.entry_at(1)), ButtonStates{});
  items.remove_at(0);
  EXPECT_EQ(enable_buttons(items.entry_at(0)), ButtonStates{});
}

}  // namespace
}  // namespace pelmora
