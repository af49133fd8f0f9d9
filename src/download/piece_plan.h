// The pieces of a download that several connections fetch at once: each piece is a
// span of the file, of which the bytes from its start up to `done` are on disk. The
// pieces of one file lie in order and cover it without a gap, so that a record of
// them tells exactly which bytes the file holds. Pure functions, read and tested as
// tables; the split transfer carries them out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/response_head.h"

namespace pelmora {

struct Piece {
  std::int64_t start = 0;
  std::int64_t done = 0;  // the bytes [start, done) are on disk
  std::int64_t end = 0;   // the piece ends before this byte

  std::int64_t left() const { return end - done; }
  bool operator==(const Piece&) const = default;
};

// No piece is made smaller than this, so a piece is worth its request.
inline constexpr std::int64_t kSmallestPiece = std::int64_t{2} * 1024 * 1024;

// Whether the pieces cover a file of `length` bytes in order, without gap or overlap,
// each with its done bytes inside it.
bool covers_file(const std::vector<Piece>& pieces, std::int64_t length);

// The bytes from the file's start that are all on disk.
std::int64_t bytes_from_start(const std::vector<Piece>& pieces);
// The bytes on disk, all pieces together.
std::int64_t bytes_done(const std::vector<Piece>& pieces);

// Where the bytes from `done` to `end` that a piece still has to fetch are cut into at
// most `parts` equal parts, none smaller than kSmallestPiece: the starts of every part
// but the first, which the piece keeps. None when the piece stays whole.
std::vector<std::int64_t> split_points(std::int64_t done, std::int64_t end, int parts);

// How one connection's answer to a piece request stands.
enum class PieceAnswer {
  kTake,          // 206 with exactly the bytes asked for, of the same version
  kNoRanges,      // not the piece: a 200, a missing or wrong Content-Range, no validator
  kOtherVersion,  // the piece of another version of the file (validator or length)
};

// Judges a successful answer to a request for the bytes from `from` to `to` (-1: to
// the end) of the file whose version `validator` names and whose length is `length`
// (either empty or -1 when the first answer decides them).
PieceAnswer judge_piece_answer(const ResponseHead& head, std::int64_t from, std::int64_t to,
                               std::int64_t length, const std::string& validator);

// The pieces as a record's text, "start-done-end" joined by ",", and back; nothing
// when the text is not such a list.
std::string pieces_text(const std::vector<Piece>& pieces);
std::optional<std::vector<Piece>> read_pieces(std::string_view text);

}  // namespace pelmora
