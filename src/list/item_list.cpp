#include "list/item_list.h"

#include <algorithm>

#include "list/row_texts.h"

namespace pelmora {

void ItemList::set_observer(ItemsObserver* observer) {
  std::lock_guard lock(observer_mutex_);
  observer_ = observer;
}

bool ItemList::add_item(std::int32_t server, const std::string& link) {
  std::lock_guard lock(mutex_);
  Entry entry;
  entry.key = next_key_++;
  entry.item.link = link;
  entry.item.server = server;
  entries_.push_back(std::move(entry));
  return true;
}

ItemKey ItemList::append_listed(TItem item, RowTexts row) {
  std::lock_guard lock(mutex_);
  Entry entry;
  entry.key = next_key_++;
  entry.item = std::move(item);
  entry.row = std::move(row);
  entry.has_row = true;
  entries_.push_back(std::move(entry));
  return entries_.back().key;
}

void ItemList::drop_last() {
  std::lock_guard lock(mutex_);
  if (!entries_.empty()) {
    entries_.pop_back();
  }
}

void ItemList::remove_at(std::size_t index) {
  std::lock_guard lock(mutex_);
  if (index < entries_.size()) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void ItemList::add_row(std::size_t index) {
  Entry before;
  Entry after;
  {
    std::lock_guard lock(mutex_);
    if (index >= entries_.size()) {
      return;
    }
    Entry& entry = entries_[index];
    before = entry;
    entry.row = initial_row_texts(entry.item);
    entry.has_row = true;
    after = entry;
  }
  notify(before, after);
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
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key == key) {
      return i;
    }
  }
  return std::nullopt;
}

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
  std::lock_guard lock(mutex_);
  if (index >= entries_.size()) {
    return false;
  }
  change(entries_[index].item);
  return true;
}

bool ItemList::modify_last(const std::function<void(TItem&)>& change) {
  std::lock_guard lock(mutex_);
  if (entries_.empty()) {
    return false;
  }
  change(entries_.back().item);
  return true;
}

bool ItemList::modify_by_thread(std::uint32_t thread_id,
                                const std::function<void(TItem&, RowTexts&)>& change) {
  Entry before;
  Entry after;
  {
    std::lock_guard lock(mutex_);
    const std::optional<std::size_t> index = index_of_run(thread_id);
    if (!index) {
      return false;
    }
    Entry& found = entries_[*index];
    before = found;
    change(found.item, found.row);
    after = found;
  }
  notify(before, after);
  return true;
}

bool ItemList::modify_by_key(ItemKey key, const std::function<void(TItem&)>& change) {
  Entry before;
  Entry after;
  {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [key](const Entry& entry) { return entry.key == key; });
    if (found == entries_.end()) {
      return false;
    }
    before = *found;
    change(found->item);
    after = *found;
  }
  notify(before, after);
  return true;
}

std::optional<ItemList::Entry> ItemList::entry_by_thread(std::uint32_t thread_id) const {
  std::lock_guard lock(mutex_);
  const std::optional<std::size_t> index = index_of_run(thread_id);
  return index ? std::optional<Entry>(entries_[*index]) : std::nullopt;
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

void ItemList::notify(const Entry& before, const Entry& after) const {
  std::lock_guard lock(observer_mutex_);
  if (observer_ == nullptr) {
    return;
  }
  if (after.has_row && !(before.row == after.row && before.has_row)) {
    observer_->row_changed(after.key, after.row);
  }
  if (before.item.status != after.item.status) {
    observer_->status_changed(after.key, after.item.status);
  }
}

}  // namespace pelmora
