// Items of a kept list as they come back: the state each one returns in, and the
// temporary file kept only where the program's own record names it.
#include "download/kept_item.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "download/partial_records.h"
#include "list/link_recognition.h"
#include "list/row_texts.h"
#include "temp_folder.h"

namespace pelmora {
namespace {

class KeptItemTest : public ::testing::Test {
 protected:
  TItem kept(ItemState kept_state) const {
    TItem item;
    item.link = "https://www.pelmora.com/videos/clip";
    item.title = "Clip";
    item.server = kPelmoraServer;
    item.filename = "Clip";
    item.saveto = folder.path();
    item.size = 5000;
    item.state = kept_state;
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

TEST_F(KeptItemTest, EachStateComesBackAsARunWouldHaveLeftIt) {
  struct Case {
    const char* name;
    ItemState state;
    std::int64_t percent;
    std::int32_t status_after;
    std::string progress_after;
    std::string reason_after;
  };
  const Case cases[] = {
      {"downloading comes back stopped", ItemState::kDownloading, 40, kStatusReady, "0%",
       "stopped"},
      {"converting comes back stopped", ItemState::kConverting, 40, kStatusReady, "0%", "stopped"},
      {"queued comes back queued", ItemState::kQueued, 40, kStatusDownloading, "Queued", ""},
      {"failed stays failed", ItemState::kFailed, 30, kStatusReady, "Failed", "disk full"},
      {"ready shows 0%", ItemState::kReady, 55, kStatusReady, "0%", "disk full"},
      {"finished stays finished", ItemState::kFinished, 100, kStatusFinished, "100%", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemView view{1, kept(c.state), {}};
    view.progress.percent = c.percent;
    view.progress.reason = "disk full";
    ASSERT_TRUE(restore_kept_item(view.item, view.progress, records));
    EXPECT_EQ(view.item.status(), c.status_after);
    EXPECT_EQ(view.item.thread_id, 0u);
    const RowTexts row = row_texts(view, '.');
    EXPECT_EQ(row.caption, "Clip");
    EXPECT_EQ(row.progress, c.progress_after);
    EXPECT_EQ(row.reason, c.reason_after);
  }
}

TEST_F(KeptItemTest, TheTemporaryFileIsKeptOnlyWhereItsRecordNamesIt) {
  const std::string temporary = folder.file("abcdefgh.flv");
  std::ofstream(temporary) << "2000 bytes";

  // No record: the list alone never makes a file the item's own.
  TItem item = kept(ItemState::kDownloading);
  ItemProgress progress;
  ASSERT_TRUE(restore_kept_item(item, progress, records));
  EXPECT_FALSE(item.partial_kept);
  EXPECT_TRUE(item.filenamet.empty());
  EXPECT_TRUE(item.validator.empty());

  // A record of another file of the folder does not vouch for this one.
  std::ofstream(folder.file("zyxwvuts.flv")) << "other";
  ASSERT_TRUE(records.save({item.link, "u", folder.file("zyxwvuts.flv"), "\"v\"", 5000, {}}));
  item = kept(ItemState::kDownloading);
  ASSERT_TRUE(restore_kept_item(item, progress, records));
  EXPECT_FALSE(item.partial_kept);

  // The record of this file: kept, with the record's validator and length.
  ASSERT_TRUE(records.save({item.link, "u", temporary, "\"v2\"", 5000, {}}));
  item = kept(ItemState::kDownloading);
  ASSERT_TRUE(restore_kept_item(item, progress, records));
  EXPECT_TRUE(item.partial_kept);
  EXPECT_EQ(item.filenamet, "abcdefgh.flv");
  EXPECT_EQ(item.validator, "\"v2\"");
  EXPECT_EQ(item.stated_length, 5000);

  // A finished item has no temporary file.
  item = kept(ItemState::kFinished);
  ASSERT_TRUE(restore_kept_item(item, progress, records));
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
    TItem item = kept(ItemState::kDownloading);
    item.filenamet = c.filenamet;
    ItemProgress progress;
    ASSERT_TRUE(restore_kept_item(item, progress, records));
    EXPECT_FALSE(item.partial_kept);
    EXPECT_TRUE(item.filenamet.empty());
    EXPECT_EQ(progress.reason, c.noted ? std::string(kForeignPartialNote) : "stopped");
  }
  EXPECT_EQ(elsewhere.read("abcdefgh.flv"), "the user's file elsewhere");
  EXPECT_EQ(folder.read("abcdefgh.flv"), "the user's own");
}

}  // namespace
}  // namespace pelmora
