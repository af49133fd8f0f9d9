// Which list commands the selected row allows: Start, Stop, Remove, Play and Browse.
// The window applies the result to its buttons and to their pop-up menu entries.
#pragma once

#include <optional>

#include "list/item.h"

namespace pelmora {

struct ButtonStates {
  bool start = false;
  bool stop = false;
  bool remove = false;
  bool play = false;
  bool browse = false;

  bool operator==(const ButtonStates&) const = default;
};

// The commands the item allows; an item without a title allows none.
ButtonStates enable_buttons(const TItem& item);
// The commands the selected row's item allows; none when no row is selected.
ButtonStates enable_buttons(const std::optional<ItemView>& selected);

}  // namespace pelmora
