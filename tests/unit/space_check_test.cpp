// The free-space check before a download writes: the figures it compares and the
// reason it gives, with the free space handed in and as the system tells it.
#include "download/space_check.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace pelmora {
namespace {

TEST(SpaceCheckTest, TheRestOfTheFileMustFitTheFreeSpace) {
  constexpr std::int64_t kMiB = 1024 * 1024;
  struct Case {
    const char* name;
    std::int64_t length;
    std::int64_t on_disk;
    std::int64_t free;
    const char* reason;
  };
  constexpr std::array<Case, 7> cases{{
      {"fits", 10 * kMiB, 0, 10 * kMiB, ""},
      {"too large", 2048 * kMiB, 0, 1536 * kMiB, "not enough space (needs 2.0 GB, 1.5 GB free)"},
      {"the rest fits", 10 * kMiB, 6 * kMiB, 4 * kMiB, ""},
      {"the rest does not fit", 10 * kMiB, 2 * kMiB, 4 * kMiB,
       "not enough space (needs 8.0 MB, 4.0 MB free)"},
      {"a petabyte", 1LL << 50, 0, 300, "not enough space (needs 1048576.0 GB, 300 B free)"},
      {"length unknown", -1, 0, 0, ""},
      {"free space unknown", 10 * kMiB, 0, -1, ""},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(space_shortfall(c.length, c.on_disk, c.free), c.reason);
  }
}

TEST(SpaceCheckTest, TheFolderIsAskedThroughTheSeamOrTheSystem) {
  std::string asked;
  const FreeSpace tiny = [&asked](const std::string& folder) {
    asked = folder;
    return std::int64_t{1024};
  };
  EXPECT_EQ(folder_space_shortfall("/videos", 4096, 0, tiny),
            "not enough space (needs 4.0 KB, 1.0 KB free)");
  EXPECT_EQ(asked, "/videos");
  EXPECT_EQ(folder_space_shortfall("/videos", 1024, 0, tiny), "");

  // The system's figure for a real folder: some space, never a petabyte.
  const std::string folder = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(folder_space_shortfall(folder, 1, 0), "");
  EXPECT_EQ(
      folder_space_shortfall(folder, 1LL << 50, 0).english().rfind("not enough space (needs ", 0),
      0u);
  EXPECT_EQ(folder_space_shortfall(folder + "/missing/folder", 1LL << 50, 0), "");
}

}  // namespace
}  // namespace pelmora
