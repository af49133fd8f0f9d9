/*
 * Counts the running streams of a pool through each live StreamBudget and splits a fixed budget
 * evenly among them.
 */
#include "net/stream_budget.h"

#include <algorithm>

namespace pelmora {

StreamBudget::StreamBudget(StreamBudgets& pool) : pool_(pool) {
  pool_.running_.fetch_add(1, std::memory_order_relaxed);
}

StreamBudget::~StreamBudget() {
  pool_.running_.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t StreamBudget::share(std::size_t budget, std::size_t low, std::size_t high) const {
  // Zero streams count as one. For example the 1 MiB write budget over 8 streams gives 128 KiB
  // each; over 64 streams it gives 16 KiB, raised to 32 KiB.
  const int streams = std::max(1, pool_.running());
  return std::clamp(budget / static_cast<std::size_t>(streams), low, high);
}

std::size_t StreamBudget::write_bytes() const {
  return share(kWriteBudget, kMinWriteBytes, kMaxWriteBytes);
}

std::size_t StreamBudget::receive_bytes() const {
  return share(kReceiveBudget, kMinReceiveBytes, kMaxReceiveBytes);
}

}  // namespace pelmora
