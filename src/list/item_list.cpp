/*
 * Holds the items as keyed entries in order, and reads and changes them under mutex_. Each change
 * that can be announced also holds change_mutex_ from before its lookup until its events have gone
 * out, so events leave one at a time in the order of the changes. Events are sent after mutex_ is
 * released, so a receiver can read the list. An entry still in the grabbing state is not listed:
 * adding, changing or dropping it sends nothing, and its first change to a listed state announces
 * it as added.
 */
#include "list/item_list.h"

namespace pelmora {

void ItemList::set_events(ItemEvents* events) {
  std::lock_guard changing(change_mutex_);
  events_ = events;
}

// Appends an entry in the grabbing state while holding only mutex_. Because the entry is not
// listed, nothing is announced until a later change lists it. Always returns true.
bool ItemList::add_item(std::int32_t server, const std::string& link) {
  std::lock_guard lock(mutex_);
  Entry entry;
  entry.key = next_key_++;
  entry.item.link = link;
  entry.item.server = server;
  entries_.push_back(std::move(entry));
  return true;
}

ItemKey ItemList::append_listed(TItem item, ItemProgress progress) {
  std::lock_guard changing(change_mutex_);
  Entry entry;
  {
    std::lock_guard lock(mutex_);
    entry.key = next_key_++;
    entry.item = std::move(item);
    entry.progress = std::move(progress);
    entries_.push_back(entry);
  }
  // Comparing with an empty, unlisted entry makes notify send item_added when the item's state is
  // listed. An item passed in the grabbing state is added without any event.
  notify(Entry{}, entry);
  return entry.key;
}

void ItemList::drop_last() {
  std::lock_guard changing(change_mutex_);
  Entry dropped;
  {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) {
      return;
    }
    dropped = std::move(entries_.back());
    entries_.pop_back();
  }
  // Only a listed entry had a row, so only its removal is announced.
  if (dropped.listed() && events_ != nullptr) {
    events_->item_removed(dropped.key);
  }
}

void ItemList::remove_at(std::size_t index) {
  std::lock_guard changing(change_mutex_);
  Entry removed;
  {
    std::lock_guard lock(mutex_);
    // An index past the end removes nothing and announces nothing.
    if (index >= entries_.size()) {
      return;
    }
    removed = std::move(entries_[index]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  if (removed.listed() && events_ != nullptr) {
    events_->item_removed(removed.key);
  }
}

std::size_t ItemList::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::optional<ItemList::Entry> ItemList::entry_at(std::size_t index) const {
  std::lock_guard lock(mutex_);
  if (index >= entries_.size()) {
    return std::nullopt;
  }
  return entries_[index];
}

std::optional<TItem> ItemList::item_at(std::size_t index) const {
  std::lock_guard lock(mutex_);
  if (index >= entries_.size()) {
    return std::nullopt;
  }
  return entries_[index].item;
}

std::vector<ItemList::Entry> ItemList::snapshot() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::optional<std::size_t> ItemList::index_of(ItemKey key) const {
  std::lock_guard lock(mutex_);
  return index_of_key(key);
}

std::optional<ItemList::Entry> ItemList::entry_of(ItemKey key) const {
  std::lock_guard lock(mutex_);
  const std::optional<std::size_t> index = index_of_key(key);
  return index ? std::optional<Entry>(entries_[*index]) : std::nullopt;
}

// Unlike index_of_run, this also matches a run identifier of 0, giving the first entry that was
// never started.
std::optional<std::size_t> ItemList::find_by_thread(std::uint32_t thread_id) const {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].item.thread_id == thread_id) {
      return i;
    }
  }
  return std::nullopt;
}

bool ItemList::modify_at(std::size_t index, const std::function<void(TItem&)>& change) {
  return change_where(
      [this, index]() -> std::optional<std::size_t> {
        // The index is checked against the size under the lock. An index past the end changes
        // nothing and makes the call return false.
        return index < entries_.size() ? std::optional<std::size_t>(index) : std::nullopt;
      },
      [&change](TItem& item, ItemProgress&) { change(item); });
}

bool ItemList::modify_last(const std::function<void(TItem&)>& change) {
  return change_where(
      [this]() -> std::optional<std::size_t> {
        return entries_.empty() ? std::nullopt : std::optional<std::size_t>(entries_.size() - 1);
      },
      [&change](TItem& item, ItemProgress&) { change(item); });
}

bool ItemList::modify_by_key(ItemKey key, const std::function<void(TItem&)>& change) {
  return update(key, [&change](TItem& item, ItemProgress&) { change(item); });
}

bool ItemList::update(ItemKey key, const Change& change) {
  return change_where([this, key] { return index_of_key(key); }, change);
}

bool ItemList::modify_by_thread(std::uint32_t thread_id, const Change& change) {
  return change_where([this, thread_id] { return index_of_run(thread_id); }, change);
}

std::optional<ItemList::Entry> ItemList::entry_by_thread(std::uint32_t thread_id) const {
  std::lock_guard lock(mutex_);
  const std::optional<std::size_t> index = index_of_run(thread_id);
  return index ? std::optional<Entry>(entries_[*index]) : std::nullopt;
}

bool ItemList::change_where(const std::function<std::optional<std::size_t>()>& find,
                            const Change& change) {
  std::lock_guard changing(change_mutex_);
  Entry before;
  Entry after;
  {
    std::lock_guard lock(mutex_);
    const std::optional<std::size_t> index = find();
    if (!index) {
      return false;
    }
    Entry& found = entries_[*index];
    // The copies taken before and after the change let notify compare them once the lock is
    // released. The change may alter both the record and the figures.
    before = found;
    change(found.item, found.progress);
    after = found;
  }
  // Sent outside mutex_ but still under change_mutex_, so a receiver can read the list while no
  // other change can overtake these events.
  notify(before, after);
  return true;
}

std::optional<std::size_t> ItemList::index_of_run(std::uint32_t thread_id) const {
  // A run identifier of 0 means "never started" and belongs to no thread.
  if (thread_id == 0) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].item.thread_id == thread_id) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> ItemList::index_of_key(ItemKey key) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key == key) {
      return i;
    }
  }
  return std::nullopt;
}

void ItemList::notify(const Entry& before, const Entry& after) const {
  if (events_ == nullptr || !after.listed()) {
    return;
  }
  // A first listed state counts only as an addition. An entry going from grabbing straight to
  // kFailed sends item_added and no item_ended.
  if (!before.listed()) {
    events_->item_added(after);
    return;
  }
  if (before == after) {
    return;
  }
  events_->item_changed(after);
  // item_ended fires only on entering an end state. kDownloading to kFailed sends item_changed,
  // then item_ended, while a new reason on an entry already in kFailed sends item_changed alone.
  if (is_end_state(after.item.state) && after.item.state != before.item.state) {
    events_->item_ended(after);
  }
}

}  // namespace pelmora
