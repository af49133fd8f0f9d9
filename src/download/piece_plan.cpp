/*
 * Implements the piece arithmetic: whether a piece list tiles a file, how many bytes are on disk,
 * where the rest of a piece is split, whether a server's 206 answer matches the request and the
 * known version, and the conversion of piece lists to and from record text.
 */
#include "download/piece_plan.h"

#include <algorithm>
#include <charconv>

namespace pelmora {

bool covers_file(const std::vector<Piece>& pieces, std::int64_t length) {
  std::int64_t reached = 0;
  for (const Piece& piece : pieces) {
    // Each piece must start where the last one ended, with start <= done <= end and end > start:
    // 0-10-100,100-100-250 covers 250 bytes, while an empty list covers nothing, not even a length
    // of 0.
    if (piece.start != reached || piece.done < piece.start || piece.end < piece.done ||
        piece.end <= piece.start) {
      return false;
    }
    reached = piece.end;
  }
  return !pieces.empty() && reached == length;
}

std::int64_t bytes_from_start(const std::vector<Piece>& pieces) {
  std::int64_t reached = 0;
  for (const Piece& piece : pieces) {
    // Stops at the first gap or unfinished piece: for 0-100-100,100-150-300 the result is 150, as
    // later bytes do not join the start.
    if (piece.start != reached) {
      break;
    }
    reached = piece.done;
    if (piece.done < piece.end) {
      break;
    }
  }
  return reached;
}

std::int64_t bytes_done(const std::vector<Piece>& pieces) {
  std::int64_t done = 0;
  for (const Piece& piece : pieces) {
    done += piece.done - piece.start;
  }
  return done;
}

std::vector<std::int64_t> split_points(std::int64_t done, std::int64_t end, int parts) {
  const std::int64_t left = end - done;
  // Dividing by kSmallestPiece caps the part count: done 0, end 10 MiB and 8 parts give a count of
  // 5 and points at 2, 4, 6 and 8 MiB. A count of 0 or 1 gives no points.
  const std::int64_t count = std::min<std::int64_t>(parts, left / kSmallestPiece);
  std::vector<std::int64_t> points;
  for (std::int64_t i = 1; i < count; ++i) {
    points.push_back(done + left * i / count);
  }
  return points;
}

PieceAnswer judge_piece_answer(const ResponseHead& head, std::int64_t from, std::int64_t to,
                               std::int64_t length, const std::string& validator) {
  const ContentRange& range = head.content_range;
  // Anything but a 206 with a usable Content-Range of known total, or a web page in its place,
  // means the server does not serve the range.
  if (head.status != 206 || !range.valid || range.total <= 0 || head.is_web_page()) {
    return PieceAnswer::kNoRanges;
  }
  if ((!validator.empty() && head.validator() != validator) ||
      (length >= 0 && range.total != length)) {
    return PieceAnswer::kOtherVersion;
  }
  // The expected last byte is the requested end clipped to the file: with to -1 and a total of
  // 1000 it is 999.
  const std::int64_t last = to >= 0 ? std::min(to, range.total - 1) : range.total - 1;
  // Every later piece is asked for with If-Range, which needs the version's validator.
  if (range.first != from || range.last != last || head.validator().empty() ||
      (head.content_length >= 0 && head.content_length != last - from + 1)) {
    return PieceAnswer::kNoRanges;
  }
  return PieceAnswer::kTake;
}

std::string pieces_text(const std::vector<Piece>& pieces) {
  std::string text;
  for (const Piece& piece : pieces) {
    if (!text.empty()) {
      text += ',';
    }
    text += std::to_string(piece.start) + '-' + std::to_string(piece.done) + '-' +
            std::to_string(piece.end);
  }
  return text;
}

std::optional<std::vector<Piece>> read_pieces(std::string_view text) {
  std::vector<Piece> pieces;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  // An empty text gives an empty list, not an error.
  while (at != end) {
    std::int64_t values[3] = {};
    for (int i = 0; i < 3; ++i) {
      const auto [next, error] = std::from_chars(at, end, values[i]);
      // from_chars reads a minus sign for a signed type, so negatives are refused here; a missing
      // number fails with an error.
      if (error != std::errc() || values[i] < 0) {
        return std::nullopt;
      }
      at = next;
      const char separator = i < 2 ? '-' : ',';
      // A separator must be followed by more text, so "1-2-3," is refused; after the third value
      // only ',' or the end may follow.
      if (at != end && *at == separator) {
        ++at;
        if (at == end) {
          return std::nullopt;
        }
      } else if (i < 2 || at != end) {
        return std::nullopt;
      }
    }
    pieces.push_back({values[0], values[1], values[2]});
  }
  return pieces;
}

}  // namespace pelmora
