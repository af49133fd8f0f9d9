// The records of unfinished downloads read as outside input: a record stands for a
// file only when the file lies right inside the save folder under a temporary name and
// is, as far as can be told without opening it, the program's own and the record's.
#include "download/partial_records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "temp_folder.h"

namespace pelmora {
namespace {

constexpr const char* kPage = "https://www.pelmora.com/videos/clip";

TEST(PartialRecordsTest, ReadsTheValuesItKnowsAndNothingElse) {
  const PartialRecord record = read_partial_record(
      "page=p\nstream=s\ntemporary=/v/abcdefgh.flv\nvalidator=\"a=b\"\nlength=77\nother=x\n"
      "no equals\n");
  EXPECT_EQ(record.page, "p");
  EXPECT_EQ(record.stream, "s");
  EXPECT_EQ(record.temporary, "/v/abcdefgh.flv");
  EXPECT_EQ(record.validator, "\"a=b\"");
  EXPECT_EQ(record.length, 77);
  for (const char* length : {"length=-5", "length=12x", "length=", "length=99999999999999999999"}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(read_partial_record(length).length, -1);
  }
}

TEST(PartialRecordsTest, ARecordStandsOnlyForTheProgramsOwnFileInTheFolder) {
  testing::TempFolder videos;
  testing::TempFolder elsewhere;
  testing::TempFolder state;
  const PartialRecords records(state.path());
  elsewhere.write("abcdefgh.flv", "the user's file elsewhere");
  const std::string own = videos.file("abcdefgh.flv");
  const std::string up_and_back = videos.path() + "/../" +
                                  std::filesystem::path(videos.path()).filename().string() +
                                  "/abcdefgh.flv";
  struct Case {
    const char* name;
    std::function<void()> file;  // what lies at abcdefgh.flv in the save folder
    // The record's values as they are read back (someone else may have written them).
    std::string temporary;
    std::string validator;
    std::string length;
    bool found;
    bool noted;
  };
  const auto half = [&] { videos.write("abcdefgh.flv", "half"); };
  const auto users = [&] { videos.write("abcdefgh.flv", "the user's own video"); };
  const std::vector<Case> cases{
      {"the program's own", half, own, "\"v1\"", "8", true, false},
      {"empty, without a validator", [&] { videos.write("abcdefgh.flv", ""); }, own, "", "-1", true,
       false},
      {"gone", [] {}, own, "\"v1\"", "8", false, false},
      {"outside the folder", [] {}, elsewhere.file("abcdefgh.flv"), "\"v1\"", "100", false, true},
      {"up and back into the folder", half, up_and_back, "\"v1\"", "8", false, true},
      {"not a temporary name", [&] { videos.write("Holiday.flv", "the user's video"); },
       videos.file("Holiday.flv"), "\"v1\"", "100", false, true},
      {"larger than the recorded length", users, own, "\"v1\"", "8", false, true},
      {"bytes without a validator", users, own, "", "-1", false, true},
      {"a link to a file elsewhere",
       [&] { ::symlink(elsewhere.file("abcdefgh.flv").c_str(), own.c_str()); }, own, "\"v1\"",
       "100", false, true},
      {"a second name of a file elsewhere",
       [&] { ::link(elsewhere.file("abcdefgh.flv").c_str(), own.c_str()); }, own, "\"v1\"", "100",
       false, true},
      {"a pipe", [&] { ::mkfifo(own.c_str(), 0600); }, own, "\"v1\"", "100", false, true},
      {"a validator with a control character", half, own, "\"v1\rX-Injected: 1\"", "8", false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(own);
    c.file();
    // The record as it lies in the state folder under the name of the page and folder.
    ASSERT_TRUE(records.save({kPage, "https://cdn.pelmora.com/clip.flv", own, "\"v1\"", 8, {}}));
    const std::filesystem::path stored = std::filesystem::directory_iterator(state.path())->path();
    std::ofstream(stored, std::ios::binary | std::ios::trunc)
        << "page=" << kPage << "\ntemporary=" << c.temporary << "\nvalidator=" << c.validator
        << "\nlength=" << c.length << "\n";

    std::string note;
    const std::optional<PartialRecord> found = records.find(kPage, videos.path(), &note);

    EXPECT_EQ(found.has_value(), c.found);
    EXPECT_EQ(note, c.noted ? std::string(kForeignPartialNote) : std::string());
    // A record that does not stand is gone; the file it named is not.
    EXPECT_EQ(std::filesystem::exists(stored), c.found);
    EXPECT_EQ(elsewhere.read("abcdefgh.flv"), "the user's file elsewhere");
    std::filesystem::remove(stored);
  }
}

}  // namespace
}  // namespace pelmora
