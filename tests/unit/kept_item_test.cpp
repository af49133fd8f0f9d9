// Items of a kept list as they come back: the state each status returns in, and the
// temporary file kept only where the program's own record names it.
#include "download/kept_item.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "download/partial_records.h"
#include "list/link_recognition.h"
#include "temp_folder.h"

namespace pelmora {
namespace {

class KeptItemTest : public ::testing::Test {
 protected:
  TItem kept(std::int32_t status) const {
    TItem item;
    item.link = "https://www.pelmora.com/videos/clip";
    item.title = "Clip";
    item.server = kPelmoraServer;
    item.filename = "Clip";
    item.saveto = folder.path();
    item.size = 5000;
    item.status = status;
    item.thread_id = 7;
    item.filenamet = "abcdefgh.flv";
    item.partial_kept = true;
    item.validator = "\"from the list\"";
    item.stated_length = 1;
    return item;
  }

  testing::TempFolder folder;
  testing::TempFolder state;
  const PartialRecords records{state.path()};
};

TEST_F(KeptItemTest, EachStatusComesBackAsARunWouldHaveLeftIt) {
  struct Case {
    const char* name;
    std::int32_t status;
    std::string progress;
    std::int32_t status_after;
    std::string progress_after;
    std::string reason_after;
  };
  const Case cases[] = {
      {"downloading comes back stopped", kStatusDownloading, "40%", kStatusReady, "0%", "stopped"},
      {"failed stays failed", kStatusReady, "Failed", kStatusReady, "Failed", "disk full"},
      {"ready shows 0%", kStatusReady, "55%", kStatusReady, "0%", "disk full"},
      {"finished stays finished", kStatusFinished, "100%", kStatusFinished, "100%", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TItem item = kept(c.status);
    RowTexts row{"old caption", "4.9 KB", c.progress, "disk full"};
    ASSERT_TRUE(restore_kept_item(item, row, records));
    EXPECT_EQ(item.status, c.status_after);
    EXPECT_EQ(item.thread_id, 0u);
    EXPECT_EQ(row.caption, "Clip");
    EXPECT_EQ(row.progress, c.progress_after);
    EXPECT_EQ(row.reason, c.reason_after);
  }
}

TEST_F(KeptItemTest, TheTemporaryFileIsKeptOnlyWhereItsRecordNamesIt) {
  const std::string temporary = folder.file("abcdefgh.flv");
  std::ofstream(temporary) << "2000 bytes";

  // No record: the list alone never makes a file the item's own.
  TItem item = kept(kStatusDownloading);
  RowTexts row;
  ASSERT_TRUE(restore_kept_item(item, row, records));
  EXPECT_FALSE(item.partial_kept);
  EXPECT_TRUE(item.filenamet.empty());
  EXPECT_TRUE(item.validator.empty());

  // A record of another file of the folder does not vouch for this one.
  std::ofstream(folder.file("zyxwvuts.flv")) << "other";
  ASSERT_TRUE(records.save({item.link, "u", folder.file("zyxwvuts.flv"), "\"v\"", 5000}));
  item = kept(kStatusDownloading);
  ASSERT_TRUE(restore_kept_item(item, row, records));
  EXPECT_FALSE(item.partial_kept);

  // The record of this file: kept, with the record's validator and length.
  ASSERT_TRUE(records.save({item.link, "u", temporary, "\"v2\"", 5000}));
  item = kept(kStatusDownloading);
  ASSERT_TRUE(restore_kept_item(item, row, records));
  EXPECT_TRUE(item.partial_kept);
  EXPECT_EQ(item.filenamet, "abcdefgh.flv");
  EXPECT_EQ(item.validator, "\"v2\"");
  EXPECT_EQ(item.stated_length, 5000);

  // A finished item has no temporary file.
  item = kept(kStatusFinished);
  ASSERT_TRUE(restore_kept_item(item, row, records));
  EXPECT_FALSE(item.partial_kept);
  EXPECT_TRUE(item.filenamet.empty());
}

TEST_F(KeptItemTest, AListThatNamesAFileNotItsOwnLeavesItAloneAndSaysSo) {
  testing::TempFolder elsewhere;
  elsewhere.write("abcdefgh.flv", "the user's file elsewhere");
  folder.write("abcdefgh.flv", "the user's own");
  struct Case {
    const char* name;
    std::string filenamet;
    bool noted;
  };
  const std::string outside =
      "../" + std::filesystem::path(elsewhere.path()).filename().string() + "/abcdefgh.flv";
  const std::vector<Case> cases{
      {"a path out of the folder", outside, true},
      {"an absolute path", elsewhere.file("abcdefgh.flv"), true},
      {"a file no record names", "abcdefgh.flv", true},
      {"a file that is gone", "zyxwvuts.flv", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TItem item = kept(kStatusDownloading);
    item.filenamet = c.filenamet;
    RowTexts row;
    ASSERT_TRUE(restore_kept_item(item, row, records));
    EXPECT_FALSE(item.partial_kept);
    EXPECT_TRUE(item.filenamet.empty());
    EXPECT_EQ(row.reason, c.noted ? std::string(kForeignPartialNote) : "stopped");
  }
  EXPECT_EQ(elsewhere.read("abcdefgh.flv"), "the user's file elsewhere");
  EXPECT_EQ(folder.read("abcdefgh.flv"), "the user's own");
}

}  // namespace
}  // namespace pelmora
