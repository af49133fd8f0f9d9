#include "net/stream_budget.h"

#include <algorithm>
#include <atomic>

namespace pelmora {
namespace {

std::atomic<int> running_streams{0};

std::size_t share(std::size_t budget, std::size_t low, std::size_t high) {
  const int streams = std::max(1, running_streams.load(std::memory_order_relaxed));
  return std::clamp(budget / static_cast<std::size_t>(streams), low, high);
}

}  // namespace

StreamBudget::StreamBudget() {
  running_streams.fetch_add(1, std::memory_order_relaxed);
}

StreamBudget::~StreamBudget() {
  running_streams.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t StreamBudget::write_bytes() const {
  return share(kWriteBudget, kMinWriteBytes, kMaxWriteBytes);
}

std::size_t StreamBudget::receive_bytes() const {
  return share(kReceiveBudget, kMinReceiveBytes, kMaxReceiveBytes);
}

int StreamBudget::running() {
  return running_streams.load(std::memory_order_relaxed);
}

}  // namespace pelmora
