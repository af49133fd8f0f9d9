// The program-wide list of download items (`items`) and the texts of their rows.
// Element i is row i of the download list. Every access goes through a lock, so the
// main thread may add and remove elements while workers update theirs; a worker
// addresses its element by run identifier (thread_id) and finds it again at every
// access, and an element that is gone is simply not found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "list/item.h"
#include "list/items_observer.h"

namespace pelmora {

class ItemList {
 public:
  struct Entry {
    ItemKey key = 0;
    TItem item;
    RowTexts row;
    bool has_row = false;
  };

  ItemList() = default;
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  // Installs the observer of row and status changes, also while workers run. Once it
  // returns, the observer it replaced hears nothing more, so a front end that goes
  // away before the workers removes its observer first.
  void set_observer(ItemsObserver* observer);

  // Appends an element with this server code and link, every other field empty.
  // Always returns true.
  bool add_item(std::int32_t server, const std::string& link);
  // Appends an element that already has its row, as an item of a list kept from an
  // earlier run comes back; returns its key.
  ItemKey append_listed(TItem item, RowTexts row);
  // Shrinks the list by its last element (the Add command's roll-back).
  void drop_last();
  // Removes element i; later elements move up one place.
  void remove_at(std::size_t index);
  // Gives element i its row: caption = title, Size = "chunked" or the formatted size,
  // Progress = "0%".
  void add_row(std::size_t index);

  std::size_t size() const;
  std::optional<Entry> entry_at(std::size_t index) const;
  std::optional<TItem> item_at(std::size_t index) const;
  std::vector<Entry> snapshot() const;
  std::optional<std::size_t> index_of(ItemKey key) const;
  // First index whose thread_id equals the identifier.
  std::optional<std::size_t> find_by_thread(std::uint32_t thread_id) const;

  // Changes element i (or the last one) in place under the lock. False when there is
  // no such element.
  bool modify_at(std::size_t index, const std::function<void(TItem&)>& change);
  bool modify_last(const std::function<void(TItem&)>& change);
  // Changes the element that carries this run identifier, and its row, under the
  // lock. False, with nothing touched, when no element carries it (removed or
  // restarted). Observers hear of changed row texts and status afterwards.
  bool modify_by_thread(std::uint32_t thread_id,
                        const std::function<void(TItem&, RowTexts&)>& change);
  // Changes the element with this key under the lock, so a change that checks a stop
  // flag inside `change` cannot land after the flag was raised and the element read.
  // False, with nothing touched, when the element is gone.
  bool modify_by_key(ItemKey key, const std::function<void(TItem&)>& change);
  // Reads the element that carries this run identifier; empty when it is gone.
  std::optional<Entry> entry_by_thread(std::uint32_t thread_id) const;

 private:
  void notify(const Entry& before, const Entry& after) const;
  // The element that carries this run identifier; the caller holds the lock.
  std::optional<std::size_t> index_of_run(std::uint32_t thread_id) const;

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  ItemKey next_key_ = 1;
  // Held while the observer runs; apart from mutex_, so the observer may read the list.
  mutable std::mutex observer_mutex_;
  ItemsObserver* observer_ = nullptr;
};

}  // namespace pelmora
