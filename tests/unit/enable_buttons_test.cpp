#include "list/enable_buttons.h"

#include <gtest/gtest.h>

#include <array>

namespace pelmora {
namespace {

TEST(EnableButtons, FollowsTheStatusOfTheSelectedItem) {
  struct Case {
    const char* title;
    std::int32_t status;
    ButtonStates states;
  };
  // Fields: start, stop, remove, play, browse.
  constexpr std::array cases{
      Case{"Cat", kStatusNew, {false, false, true, false, false}},
      Case{"Cat", kStatusReady, {true, false, true, false, false}},
      Case{"Cat", kStatusDownloading, {false, true, false, false, false}},
      Case{"Cat", kStatusFinished, {false, false, true, true, true}},
      Case{"", kStatusReady, {}},
      Case{"", kStatusFinished, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " status " + std::to_string(c.status));
    ItemList items;
    items.add_item(34, "https://www.pelmora.com/videos/a");
    items.add_item(34, "https://www.pelmora.com/videos/b");
    items.modify_at(1, [&c](TItem& item) {
      item.title = c.title;
      item.status = c.status;
    });
    EXPECT_EQ(enable_buttons(1, items), c.states);
  }
}

TEST(EnableButtons, DisablesEverythingWithoutASelectedElement) {
  ItemList items;
  items.add_item(34, "https://www.pelmora.com/videos/a");
  items.modify_at(0, [](TItem& item) {
    item.title = "Cat";
    item.status = kStatusFinished;
  });
  EXPECT_EQ(enable_buttons(-1, items), ButtonStates{});
  EXPECT_EQ(enable_buttons(1, items), ButtonStates{});
  items.remove_at(0);
  EXPECT_EQ(enable_buttons(0, items), ButtonStates{});
}

}  // namespace
}  // namespace pelmora
