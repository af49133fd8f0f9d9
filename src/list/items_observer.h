// How changes of items and their rows reach a front end. Workers call it from their
// own threads; the window hands the changes to its own thread and coalesces them.
#pragma once

#include <cstdint>

#include "list/item.h"

namespace pelmora {

// Stable key of an element of the item list: given at add_item, never reused, and
// unchanged when rows ahead of the element are removed.
using ItemKey = std::uint64_t;

class ItemsObserver {
 public:
  virtual ~ItemsObserver() = default;
  // The row texts of the element with this key changed; texts are the new ones.
  virtual void row_changed(ItemKey key, const RowTexts& texts) = 0;
  // The status of the element changed, so the enabled commands may have changed.
  virtual void status_changed(ItemKey key, std::int32_t status) = 0;
};

}  // namespace pelmora
