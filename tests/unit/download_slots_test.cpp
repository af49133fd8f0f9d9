// How many downloads fit in the open files a process may hold.
#include "download/download_slots.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pelmora {
namespace {

TEST(DownloadSlotsTest, TheOpenFileLimitLeavesRoomForTheRestOfTheProgram) {
  const struct {
    std::uint64_t open_files;
    std::size_t slots;
  } cases[] = {{1024, 112}, {256, 16}, {100, 1}, {0, 112}, {1u << 20, 131056}};
  for (const auto& c : cases) {
    EXPECT_EQ(DownloadSlots::for_open_file_limit(c.open_files), c.slots) << c.open_files;
  }
}

}  // namespace
}  // namespace pelmora
