#include "list/enable_buttons.h"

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

ButtonStates enable_buttons(const std::optional<ItemView>& selected) {
  return selected ? enable_buttons(selected->item) : ButtonStates{};
}

}  // namespace pelmora
