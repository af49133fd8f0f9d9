// The rules of a download's pieces: which answers a piece takes, where pieces are
// cut, which bytes a record of pieces vouches for, and records of pieces read as
// outside input.
#include "download/piece_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "download/partial_records.h"

namespace pelmora {
namespace {

// Used to state piece sizes and cut points in mebibytes.
constexpr std::int64_t kMiB = 1024 * 1024;

// The default content_length of -1 stands for an answer with no Content-Length. content_range is
// parsed only when the text is given, so nullptr models a 206 answer without a Content-Range
// header.
ResponseHead answer(long status, const char* content_range, const char* etag,
                    std::int64_t content_length = -1) {
  ResponseHead head;
  head.status = status;
  if (content_range != nullptr) {
    head.content_range = parse_content_range(content_range);
  }
  head.etag = etag;
  head.content_length = content_length;
  return head;
}

// judge_piece_answer receives the answer, the asked range from..to (a to of -1 is open), the known
// total (-1 if unknown) and the validator already held. An answer is taken only as a 206 with a
// matching range, a known total and a strong ETag. For example, asking 90-150 of 100 takes "bytes
// 90-99/100", and a Content-Length, if present, must equal the range's size.
TEST(PiecePlanTest, APieceTakesOnlyExactlyTheBytesAskedForOfTheSameVersion) {
  struct Case {
    const char* name;
    ResponseHead head;
    std::int64_t from;
    std::int64_t to;
    std::int64_t length;
    const char* validator;
    PieceAnswer expected;
  };
  // kNoRanges means the server's answer cannot serve as a piece. kOtherVersion means the range is
  // right, but a different ETag or total shows the file changed.
  const std::vector<Case> cases{
      {"first answer, open range", answer(206, "bytes 0-99/100", "\"a\""), 0, -1, -1, "",
       PieceAnswer::kTake},
      {"piece as asked", answer(206, "bytes 10-19/100", "\"a\"", 10), 10, 19, 100, "\"a\"",
       PieceAnswer::kTake},
      {"range past the end is cut to it", answer(206, "bytes 90-99/100", "\"a\""), 90, 150, 100,
       "\"a\"", PieceAnswer::kTake},
      {"200", answer(200, nullptr, "\"a\"", 100), 10, 19, 100, "\"a\"", PieceAnswer::kNoRanges},
      {"206 without Content-Range", answer(206, nullptr, "\"a\""), 10, 19, 100, "\"a\"",
       PieceAnswer::kNoRanges},
      {"other start", answer(206, "bytes 0-19/100", "\"a\""), 10, 19, 100, "\"a\"",
       PieceAnswer::kNoRanges},
      {"other end", answer(206, "bytes 10-29/100", "\"a\""), 10, 19, 100, "\"a\"",
       PieceAnswer::kNoRanges},
      {"length disagrees with the range", answer(206, "bytes 10-19/100", "\"a\"", 11), 10, 19, 100,
       "\"a\"", PieceAnswer::kNoRanges},
      {"unknown total", answer(206, "bytes 10-19/*", "\"a\""), 10, 19, 100, "\"a\"",
       PieceAnswer::kNoRanges},
      {"no validator to send in If-Range", answer(206, "bytes 0-99/100", ""), 0, -1, -1, "",
       PieceAnswer::kNoRanges},
      {"weak validator only", answer(206, "bytes 0-99/100", "W/\"a\""), 0, -1, -1, "",
       PieceAnswer::kNoRanges},
      {"other validator", answer(206, "bytes 10-19/100", "\"b\""), 10, 19, 100, "\"a\"",
       PieceAnswer::kOtherVersion},
      {"other total", answer(206, "bytes 10-19/200", "\"a\""), 10, 19, 100, "\"a\"",
       PieceAnswer::kOtherVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(judge_piece_answer(c.head, c.from, c.to, c.length, c.validator), c.expected);
  }
}

// split_points cuts done..end into at most the given number of equal pieces, each at least 2 MiB.
// Cutting 7 MiB four ways would give 1.75 MiB pieces, so it makes three cuts-worth instead: pieces
// at 7/3 and 14/3 MiB. The 4 MiB from 1 to 5 MiB splits once at 3 MiB, but one byte less would
// leave both halves under 2 MiB, so there is no cut.
TEST(PiecePlanTest, PiecesAreCutIntoEqualPartsOfAtLeastTwoMebibytes) {
  struct Case {
    std::int64_t done;
    std::int64_t end;
    int parts;
    std::vector<std::int64_t> points;
  };
  const std::vector<Case> cases{
      {0, 16 * kMiB, 4, {4 * kMiB, 8 * kMiB, 12 * kMiB}},
      {0, 7 * kMiB, 4, {7 * kMiB / 3, 14 * kMiB / 3}},
      {kMiB, 5 * kMiB, 2, {3 * kMiB}},
      {kMiB, 5 * kMiB - 1, 2, {}},
      {0, 64 * kMiB, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    EXPECT_EQ(split_points(c.done, c.end, c.parts), c.points);
  }
}

TEST(PiecePlanTest, OnlyTheBytesFromTheStartWithoutAGapCountAsWhole) {
  // The numbers fit each piece as start, point reached, end. bytes_done adds the reached spans, 10
  // + 5 + 10 = 25. bytes_from_start stops at the first piece not reached to its end, giving 15.
  const std::vector<Piece> pieces{{0, 10, 10}, {10, 15, 20}, {20, 30, 30}};
  // covers_file asks whether the pieces' ranges tile 0 to the length, not whether their bytes are
  // done. A gap at 10 to 11, or a reached point of 12 past an end of 10, fails.
  EXPECT_TRUE(covers_file(pieces, 30));
  EXPECT_FALSE(covers_file(pieces, 31));
  EXPECT_FALSE(covers_file({{0, 10, 10}, {11, 15, 30}}, 30));
  EXPECT_FALSE(covers_file({{0, 12, 10}, {10, 15, 30}}, 30));
  EXPECT_EQ(bytes_from_start(pieces), 15);
  EXPECT_EQ(bytes_done(pieces), 25);
  // A first piece that has reached nothing gives 0, even though the second piece is full.
  EXPECT_EQ(bytes_from_start({{0, 0, 10}, {10, 20, 20}}), 0);
}

// A pieces line is read as comma-separated start-reached-end triples. It is kept only when it
// covers the length exactly; otherwise, as with a gap, a trailing comma, a non-number or a piece
// past the length, it becomes the single piece {0, 0, 30}, which claims no byte. A record with no
// pieces line gives no pieces.
TEST(PiecePlanTest, ARecordOfPiecesVouchesForNoByteWhenItDoesNotCoverTheFile) {
  struct Case {
    const char* text;
    std::vector<Piece> pieces;
  };
  const std::array cases{
      Case{"length=30\nvalidator=\"a\"\npieces=0-10-10,10-15-30\n", {{0, 10, 10}, {10, 15, 30}}},
      Case{"length=30\nvalidator=\"a\"\n", {}},
      // Anything else claims nothing.
      Case{"length=30\nvalidator=\"a\"\npieces=0-10-10,12-15-30\n", {{0, 0, 30}}},
      Case{"length=30\nvalidator=\"a\"\npieces=0-10-10,\n", {{0, 0, 30}}},
      Case{"length=30\nvalidator=\"a\"\npieces=0-10-x\n", {{0, 0, 30}}},
      Case{"length=30\nvalidator=\"a\"\npieces=0-40-30\n", {{0, 0, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PartialRecord record = read_partial_record(c.text);
    EXPECT_EQ(record.pieces, c.pieces);
    // Writing the pieces with pieces_text and reading them back with read_pieces must give the
    // same list.
    EXPECT_EQ(read_pieces(pieces_text(record.pieces)), record.pieces);
  }
  // Pieces of a file of no known length leave its bytes to no version.
  EXPECT_EQ(read_partial_record("validator=\"a\"\npieces=0-10-10\n").validator, "");
}

}  // namespace
}  // namespace pelmora
