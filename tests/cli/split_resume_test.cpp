// pelmora-dl killed outright while it fetches a stream over several connections: the
// same command again resumes every piece from the record and ends with the stream byte
// for byte, fetching again only a small part of it.
#include <gtest/gtest.h>

#include <optional>

#include "download/partial_records.h"
#include "program_run.h"

namespace pelmora::cli_testing {
namespace {

class SplitResumeTest : public PelmoraDlTest {
 protected:
  // The record of the one unfinished download, once one is written.
  std::optional<PartialRecord> record() const {
    const fs::path records = folder_ / "state/Brevando/Pelmora Video Downloader/partials";
    std::error_code error;
    for (const auto& file : fs::directory_iterator(records, error)) {
      if (file.path().extension() == ".partial") {
        return read_partial_record(read_file(file.path()));
      }
    }
    return std::nullopt;
  }
};

TEST_F(SplitResumeTest, AKilledSplitDownloadResumesEveryPiece) {
  constexpr std::int64_t kSize = std::int64_t{16} << 20;
  const std::string body = TestSite::generated_body(kSize);
  Reply slow = video(kSize);
  slow.headers = {{"ETag", "\"v1\""}};
  slow.block_pause = std::chrono::milliseconds(20);
  const std::string url = page("split", "Split", slow);
  ProgramRun first({"-q", "--connections", "4", "-o", videos(), url}, folder_);
  // Killed once the record shows four pieces with half the file between them.
  const auto deadline = Clock::now() + kDeadline;
  std::optional<PartialRecord> at_kill;
  while (Clock::now() < deadline && !first.ended()) {
    at_kill = record();
    if (at_kill && at_kill->pieces.size() >= 4 && bytes_done(at_kill->pieces) >= kSize / 2) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  first.signal(SIGKILL);
  first.wait();
  at_kill = record();
  ASSERT_TRUE(at_kill);
  ASSERT_GE(at_kill->pieces.size(), 4u);
  const std::int64_t recorded = bytes_done(at_kill->pieces);
  ASSERT_LT(recorded, kSize);
  // What the killed run had fetched beyond its record is fetched again.
  const std::string partial = read_file(at_kill->temporary);
  std::int64_t matching = 0;
  for (std::size_t i = 0; i < partial.size() && i < body.size(); ++i) {
    matching += partial[i] == body[i] ? 1 : 0;
  }
  EXPECT_LE(matching - recorded, kSize / 4);

  const std::size_t gets_before = gets_of("/streams/split.flv").size();
  Reply quick = video(kSize);
  quick.headers = slow.headers;
  site_.on("/streams/split.flv", quick);
  ProgramRun second({"-q", "--connections", "4", "-o", videos(), url}, folder_);
  ASSERT_EQ(second.wait(), 0) << second.err();
  EXPECT_TRUE(read_file(videos() + "/Split.flv") == body);
  const std::vector<testing::RecordedRequest> gets = gets_of("/streams/split.flv");
  ASSERT_GT(gets.size(), gets_before);
  // No request asks again for a byte that the record held.
  for (std::size_t i = gets_before; i < gets.size(); ++i) {
    SCOPED_TRACE(gets[i].range);
    EXPECT_EQ(gets[i].if_range, "\"v1\"");
    const std::string& range = gets[i].range;
    const std::size_t dash = range.find('-');
    ASSERT_NE(dash, std::string::npos);
    const std::int64_t from = std::stoll(range.substr(6, dash - 6));
    const std::string last = range.substr(dash + 1);
    const std::int64_t end = last.empty() ? kSize : std::stoll(last) + 1;
    for (const Piece& piece : at_kill->pieces) {
      EXPECT_GE(std::max(from, piece.start), std::min(end, piece.done));
    }
  }
  EXPECT_FALSE(record());
}

}  // namespace
}  // namespace pelmora::cli_testing
