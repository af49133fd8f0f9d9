// The decimal separator that the numbers of one run are written and read with. It
// starts as the user's regional choice and becomes "." for the rest of the run once
// the converter's output has been read. Each session owns one and hands it to what
// writes or reads numbers; nothing holds it process-wide. Safe from any thread.
#pragma once

#include <atomic>

namespace pelmora {

class DecimalSeparator {
 public:
  // The user's regional choice ("." when it cannot be read).
  DecimalSeparator();
  explicit DecimalSeparator(char separator) : separator_(separator) {}
  DecimalSeparator(const DecimalSeparator&) = delete;
  DecimalSeparator& operator=(const DecimalSeparator&) = delete;

  // The separator in force now.
  char get() const { return separator_.load(std::memory_order_relaxed); }
  // Makes "." the separator from now on.
  void use_point() { separator_.store('.', std::memory_order_relaxed); }

 private:
  std::atomic<char> separator_;
};

}  // namespace pelmora
