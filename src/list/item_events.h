// How the changes of the item list reach a front end: four events, each with the
// item as it is after the change. They come from whichever thread made the change
// (workers included), one at a time and in the order the changes were made; a front
// end that shows them hands them to its own thread. A receiver may read the list but
// must not change it.
#pragma once

#include "list/item.h"

namespace pelmora {

class ItemEvents {
 public:
  virtual ~ItemEvents() = default;
  // The item got its row: it is listed from now on.
  virtual void item_added(const ItemView& view) = 0;
  // Its state, figures or record changed.
  virtual void item_changed(const ItemView& view) = 0;
  // It left the list.
  virtual void item_removed(ItemKey key) = 0;
  // A run of it ended finished, failed or stopped; the figures hold the reason. Comes
  // after the item_changed of the same change.
  virtual void item_ended(const ItemView& view) = 0;
};

}  // namespace pelmora
