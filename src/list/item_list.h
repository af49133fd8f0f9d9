// The program-wide list of download items (`items`). Element i is row i of the
// download list once it is listed. Every access goes through a lock, so the session
// may add and remove elements while workers update theirs; a worker addresses its
// element by run identifier (thread_id) and finds it again at every access, and an
// element that is gone is simply not found. Every change is told to the events
// receiver, in the order the changes were made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "list/item.h"
#include "list/item_events.h"

namespace pelmora {

class ItemList {
 public:
  using Entry = ItemView;
  using Change = std::function<void(TItem&, ItemProgress&)>;

  ItemList() = default;
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  // Installs the receiver of the list's events, also while workers run. Once it
  // returns, the receiver it replaced hears nothing more, so a front end that goes
  // away before the workers removes its receiver first.
  void set_events(ItemEvents* events);

  // Appends an element with this server code and link, every other field empty.
  // Always returns true.
  bool add_item(std::int32_t server, const std::string& link);
  // Appends an element that is listed already, as an item of a list kept from an
  // earlier run comes back; returns its key.
  ItemKey append_listed(TItem item, ItemProgress progress);
  // Shrinks the list by its last element (the Add command's roll-back).
  void drop_last();
  // Removes element i; later elements move up one place.
  void remove_at(std::size_t index);

  std::size_t size() const;
  std::optional<Entry> entry_at(std::size_t index) const;
  std::optional<TItem> item_at(std::size_t index) const;
  std::vector<Entry> snapshot() const;
  std::optional<std::size_t> index_of(ItemKey key) const;
  std::optional<Entry> entry_of(ItemKey key) const;
  // First index whose thread_id equals the identifier.
  std::optional<std::size_t> find_by_thread(std::uint32_t thread_id) const;

  // Changes element i, the last one, or the one with this key in place under the
  // lock. False, with nothing touched, when there is no such element. Changing under
  // the lock lets a change check a stop flag that cannot be raised between the check
  // and the change's landing.
  bool modify_at(std::size_t index, const std::function<void(TItem&)>& change);
  bool modify_last(const std::function<void(TItem&)>& change);
  bool modify_by_key(ItemKey key, const std::function<void(TItem&)>& change);
  // Changes the record and the figures of the element with this key.
  bool update(ItemKey key, const Change& change);
  // Changes the element that carries this run identifier. False, with nothing
  // touched, when no element carries it (removed or restarted).
  bool modify_by_thread(std::uint32_t thread_id, const Change& change);
  // Reads the element that carries this run identifier; empty when it is gone.
  std::optional<Entry> entry_by_thread(std::uint32_t thread_id) const;

 private:
  // Applies the change to the element that `find` picks, under the lock, and tells
  // the receiver afterwards.
  bool change_where(const std::function<std::optional<std::size_t>()>& find, const Change& change);
  void notify(const Entry& before, const Entry& after) const;
  // The element that carries this run identifier; the caller holds the lock.
  std::optional<std::size_t> index_of_run(std::uint32_t thread_id) const;
  std::optional<std::size_t> index_of_key(ItemKey key) const;

  // Held from a change until its event was told, so events keep the order of the
  // changes; apart from mutex_, so the receiver may read the list.
  mutable std::mutex change_mutex_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  ItemKey next_key_ = 1;
  ItemEvents* events_ = nullptr;  // guarded by change_mutex_
};

}  // namespace pelmora
