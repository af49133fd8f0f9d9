// Writes a stream's blocks to an open file in few, large writes. Blocks are collected
// in a buffer; the block that would fill it goes to the file in one write together
// with what was collected, so a large block is copied only in its last page. Every
// write but the last ends on a page boundary of the file. The buffer takes the
// stream's part of the write budget, sized again whenever it is empty, and is
// allocated only when a block has to wait in it. It is mapped from the system on its
// own, so a buffer that shrinks or goes gives its memory back at once.
#pragma once

#include <cstddef>
#include <memory>

#include "net/stream_budget.h"

namespace pelmora {

class StreamWriter {
 public:
  // Writes at the descriptor's current position.
  StreamWriter(int fd, const StreamBudget& budget);

  // Take a block. Returns 0, or the errno of a failed write.
  int add(const char* data, std::size_t size);
  // Writes what was collected. Returns 0, or the errno of a failed write.
  int flush() { return write_out(nullptr, 0, true); }

 private:
  int ensure_buffer();
  // Writes the collected bytes and then the block, up to the last page boundary of the
  // file unless `all`; what lies past it stays in the buffer.
  int write_out(const char* data, std::size_t size, bool all);

  int fd_;
  const StreamBudget& budget_;
  struct Unmap {
    void operator()(char* pages) const;
    std::size_t size;
  };
  std::unique_ptr<char, Unmap> buffer_{nullptr, Unmap{0}};
  std::size_t capacity_ = 0;
  std::size_t buffered_ = 0;
  std::size_t position_ = 0;  // the file position the collected bytes go to
};

}  // namespace pelmora
