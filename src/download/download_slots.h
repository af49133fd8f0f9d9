// How many downloads may run at once within the process's limit on open files. A
// running download holds its file, its connections and, while it converts, the
// converter's pipes; a download beyond what the limit leaves room for waits for a
// slot, its item queued, instead of failing for want of a descriptor.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stop_token>

namespace pelmora {

class DownloadSlots {
 public:
  explicit DownloadSlots(std::size_t count) : free_(count) {}

  // The slots of a process that may hold `open_files` descriptors: what is left once
  // the kept connections and the rest of the program have theirs, shared out by what
  // one download holds at most; at least one. 0 (unknown) counts as the usual 1,024.
  static std::size_t for_open_file_limit(std::uint64_t open_files);

  // Takes a slot when one is free now.
  bool try_take();
  // Waits for a free slot and takes it; false when the stop came first.
  bool take(const std::stop_token& stop);
  void give_back();

 private:
  std::mutex mutex_;
  std::condition_variable_any freed_;
  std::size_t free_;
};

// Holds a taken slot and gives it back when it goes.
class SlotHold {
 public:
  explicit SlotHold(DownloadSlots& owner) : slots_(owner) {}
  ~SlotHold() { slots_.give_back(); }
  SlotHold(const SlotHold&) = delete;
  SlotHold& operator=(const SlotHold&) = delete;

 private:
  DownloadSlots& slots_;
};

}  // namespace pelmora
