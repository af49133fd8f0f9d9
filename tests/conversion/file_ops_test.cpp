/*
 * Tests the small file helpers, each on a fresh temporary folder. Creating a file and renaming
 * onto a name must both refuse an existing file, report EEXIST in errno and leave its contents
 * unchanged. The remaining tests cover existence and size checks, removal, path joining and the
 * folder that holds the running test program. Each test writes its own files through TempFolder
 * and reads them back to prove what was or was not touched.
 */
#include "sys/file_ops.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "temp_folder.h"

namespace pelmora {
namespace {

using testing::TempFolder;

TEST(FileOps, CreateNewFileNeverTouchesAnExistingFile) {
  TempFolder folder;
  UniqueFd fresh = create_new_file(folder.file("new.flv"));
  ASSERT_TRUE(fresh.valid());
  ASSERT_EQ(::write(fresh.get(), "abc", 3), 3);
  fresh.reset();
  EXPECT_EQ(folder.read("new.flv"), "abc");

  folder.write("user.flv", "the user's video");
  // The clash must fail without opening or truncating the user's file, so its text is read back
  // unchanged below.
  UniqueFd clash = create_new_file(folder.file("user.flv"));
  EXPECT_FALSE(clash.valid());
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(folder.read("user.flv"), "the user's video");
}

TEST(FileOps, RenameNeverReplacesAnExistingFile) {
  TempFolder folder;
  folder.write("a", "A");
  folder.write("b", "B");
  EXPECT_FALSE(rename_no_replace(folder.file("a"), folder.file("b")));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(folder.read("a"), "A");
  EXPECT_EQ(folder.read("b"), "B");

  // Renaming to a free name succeeds and moves the contents, leaving only b and c in the folder.
  EXPECT_TRUE(rename_no_replace(folder.file("a"), folder.file("c")));
  EXPECT_THAT(folder.names(), ::testing::ElementsAre("b", "c"));
  EXPECT_EQ(folder.read("c"), "A");

  EXPECT_FALSE(rename_no_replace(folder.file("missing"), folder.file("d")));
  EXPECT_EQ(errno, ENOENT);
}

TEST(FileOps, ExistsRemoveAndSize) {
  TempFolder folder;
  folder.write("five", "12345");
  // A dangling link: path_exists counts the link itself even though its target is missing.
  ASSERT_EQ(::symlink(folder.file("nowhere").c_str(), folder.file("dangling").c_str()), 0);
  EXPECT_TRUE(path_exists(folder.file("five")));
  EXPECT_TRUE(path_exists(folder.file("dangling")));
  EXPECT_FALSE(path_exists(folder.file("nowhere")));
  EXPECT_EQ(file_size(folder.file("five")), 5);
  // A missing file gives a size of -1.
  EXPECT_EQ(file_size(folder.file("nowhere")), -1);
  EXPECT_TRUE(remove_file(folder.file("five")));
  // A second removal of the same file reports failure.
  EXPECT_FALSE(remove_file(folder.file("five")));
  EXPECT_FALSE(path_exists(folder.file("five")));
}

TEST(FileOps, JoinPath) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  };
  // A separator is added only when the folder lacks one, and an empty folder gives the bare name.
  constexpr std::array<Case, 3> cases{{
      {"/videos", "clip.flv", "/videos/clip.flv"},
      {"/videos/", "clip.flv", "/videos/clip.flv"},
      {"", "clip.flv", "clip.flv"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(join_path(c.folder, c.name), c.joined);
  }
}

TEST(FileOps, ProgramFolderHoldsTheRunningProgram) {
  const std::string folder = program_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), kPathSeparator);
  // The running test program is named conversion_tests, so the folder returned must hold it and
  // end with the separator.
  EXPECT_TRUE(path_exists(folder + "conversion_tests"));
}

}  // namespace
}  // namespace pelmora
