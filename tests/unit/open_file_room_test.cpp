// How many downloads fit in the open files a process may hold.
#include "session/open_file_room.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pelmora {
namespace {

TEST(OpenFileRoomTest, TheOpenFileLimitLeavesRoomForTheRestOfTheProgram) {
  const struct {
    std::uint64_t open_files;
    std::size_t downloads;
  } cases[] = {{1024, 112}, {256, 16}, {100, 1}, {0, 112}, {1u << 20, 131056}};
  for (const auto& c : cases) {
    EXPECT_EQ(downloads_within_open_files(c.open_files), c.downloads) << c.open_files;
  }
}

}  // namespace
}  // namespace pelmora
