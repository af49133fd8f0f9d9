// A receiver of the item list's events that records them, with each item's row texts
// as they were drawn at the event, for tests to compare with what they expect.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "list/item_events.h"
#include "list/row_texts.h"

namespace pelmora::testing {

class RecordingEvents : public ItemEvents {
 public:
  enum class Kind { kAdded, kChanged, kRemoved, kEnded };
  struct Event {
    Kind kind;
    ItemKey key;
    ItemState state = ItemState::kGrabbing;
    RowTexts row;
    bool operator==(const Event&) const = default;
  };

  void item_added(const ItemView& view) override { record({Kind::kAdded, view.key, view}); }
  void item_changed(const ItemView& view) override { record({Kind::kChanged, view.key, view}); }
  void item_removed(ItemKey key) override { record({Kind::kRemoved, key, {}}); }
  void item_ended(const ItemView& view) override { record({Kind::kEnded, view.key, view}); }

  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // The events of one kind, in order.
  std::vector<Event> of_kind(Kind kind) const {
    std::vector<Event> found;
    for (const Event& event : events()) {
      if (event.kind == kind) {
        found.push_back(event);
      }
    }
    return found;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  struct Seen {
    Kind kind;
    ItemKey key;
    ItemView view;
  };
  void record(const Seen& seen) {
    std::lock_guard lock(mutex_);
    events_.push_back({seen.kind, seen.key, seen.view.item.state,
                       seen.kind == Kind::kRemoved ? RowTexts{} : row_texts(seen.view, '.')});
  }

  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace pelmora::testing
