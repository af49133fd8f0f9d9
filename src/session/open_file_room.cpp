#include "session/open_file_room.h"

#include <algorithm>

namespace pelmora {
namespace {

// What the program holds besides its downloads: the standard streams, the kept
// connections of the idle lanes (16 lanes of up to 4), name lookups, the window or
// the terminal, the records being written.
constexpr std::uint64_t kReserved = 128;
// What one download holds at most: its file, a duplicate while it is flushed, the
// connections of its lane (up to 4), the converter's pipes.
constexpr std::uint64_t kPerDownload = 8;
constexpr std::uint64_t kUsualLimit = 1024;

}  // namespace

std::size_t downloads_within_open_files(std::uint64_t open_files) {
  const std::uint64_t limit = open_files == 0 ? kUsualLimit : open_files;
  const std::uint64_t slots = limit > kReserved ? (limit - kReserved) / kPerDownload : 0;
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(slots, 1, SIZE_MAX));
}

}  // namespace pelmora
