#include "list/enable_buttons.h"

#include <cstddef>

namespace pelmora {

ButtonStates enable_buttons(const TItem& item) {
  ButtonStates states;
  // An element whose title the clean-up emptied is no video: not even Remove.
  if (item.title.empty()) {
    return states;
  }
  const std::int32_t status = item.status();
  states.start = status == kStatusReady;
  states.stop = status == kStatusDownloading;
  states.remove = status != kStatusDownloading;
  states.play = status == kStatusFinished;
  states.browse = status == kStatusFinished;
  return states;
}

ButtonStates enable_buttons(int selected, const ItemList& items) {
  if (selected < 0) {
    return ButtonStates{};
  }
  const auto item = items.item_at(static_cast<std::size_t>(selected));
  return item ? enable_buttons(*item) : ButtonStates{};
}

}  // namespace pelmora
