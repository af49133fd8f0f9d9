#include "net/stream_writer.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelmora {
namespace {

// Writes that end on a page boundary of the file leave no page half written for the
// next write to fill again.
constexpr std::size_t kPageBytes = 4096;

// Writes both parts in full. Returns 0, or the errno of a failed write.
int write_all(int fd, iovec* part, int count) {
  std::size_t left = 0;
  for (int i = 0; i < count; ++i) {
    left += part[i].iov_len;
  }
  while (left > 0) {
    const ssize_t written = ::writev(fd, part, count);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    auto done = static_cast<std::size_t>(written);
    left -= done;
    while (count > 0 && done >= part->iov_len) {
      done -= part->iov_len;
      ++part;
      --count;
    }
    if (count > 0) {
      part->iov_base = static_cast<char*>(part->iov_base) + done;
      part->iov_len -= done;
    }
  }
  return 0;
}

}  // namespace

void StreamWriter::Unmap::operator()(char* pages) const {
  ::munmap(pages, size);
}

StreamWriter::StreamWriter(int fd, const StreamBudget& budget) : fd_(fd), budget_(budget) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  position_ = at > 0 ? static_cast<std::size_t>(at) : 0;
}

int StreamWriter::ensure_buffer() {
  if (buffer_) {
    return 0;
  }
  void* pages =
      ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) {
    return errno;
  }
  buffer_ = std::unique_ptr<char, Unmap>(static_cast<char*>(pages), Unmap{capacity_});
  return 0;
}

int StreamWriter::add(const char* data, std::size_t size) {
  if (buffered_ == 0) {
    const std::size_t share = budget_.write_bytes();
    if (share != capacity_) {
      buffer_.reset();
      capacity_ = share;
    }
  }
  if (buffered_ + size >= capacity_) {
    return write_out(data, size, false);
  }
  if (const int error = ensure_buffer(); error != 0) {
    return error;
  }
  std::memcpy(buffer_.get() + buffered_, data, size);
  buffered_ += size;
  return 0;
}

int StreamWriter::write_out(const char* data, std::size_t size, bool all) {
  const std::size_t total = buffered_ + size;
  // What lies past the last page boundary waits in the buffer, unless all must go.
  const std::size_t keep = all ? 0 : (position_ + total) % kPageBytes;
  const std::size_t from_buffer = buffered_ < total - keep ? buffered_ : total - keep;
  iovec parts[2] = {{buffer_.get(), from_buffer},
                    {const_cast<char*>(data), total - keep - from_buffer}};
  if (const int error = write_all(fd_, parts, 2); error != 0) {
    buffered_ = 0;
    return error;
  }
  position_ += total - keep;
  if (keep == 0) {
    buffered_ = 0;
    return 0;
  }
  if (const int error = ensure_buffer(); error != 0) {
    buffered_ = 0;
    return error;
  }
  // The kept bytes: the end of the buffer's bytes, then the end of the block.
  const std::size_t kept_from_buffer = buffered_ - from_buffer;
  std::memmove(buffer_.get(), buffer_.get() + from_buffer, kept_from_buffer);
  std::memcpy(buffer_.get() + kept_from_buffer, data + (size - (keep - kept_from_buffer)),
              keep - kept_from_buffer);
  buffered_ = keep;
  return 0;
}

}  // namespace pelmora
