#include "download/split_transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "download/failure_reasons.h"
#include "sys/file_ops.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;

// How often the transfer shows its figures while nothing else happens.
constexpr auto kTick = std::chrono::milliseconds(200);
// The record of the pieces is written while they run at least this often, and
// whenever they got a further eighth of the file, so that a run killed outright
// fetches again only a small part of the file.
constexpr auto kRecordEvery = std::chrono::seconds(1);
constexpr std::int64_t kRecordParts = 8;
// The end of a piece whose file's length no answer has stated yet.
constexpr std::int64_t kUnknownEnd = std::numeric_limits<std::int64_t>::max();

int write_at(int fd, const char* data, std::size_t size, std::int64_t at) {
  while (size > 0) {
    const ssize_t written = ::pwrite(fd, data, size, static_cast<off_t>(at));
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    at += written;
  }
  return 0;
}

// Takes the file's blocks where the file system allows it, so the pieces do not
// scatter it; elsewhere the writes grow it. 0, or the errno of a failure that means
// the file cannot have that length.
int preallocate(int fd, std::int64_t length) {
  if (::fallocate(fd, 0, 0, static_cast<off_t>(length)) == 0) {
    return 0;
  }
  return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINTR ? 0 : errno;
}

// One piece and the connection that fetches it.
struct Slot {
  explicit Slot(Piece start) : piece(start) {}

  Piece snapshot() {
    std::lock_guard lock(mutex);
    return piece;
  }
  // Writes the block where the piece has got to, as far as the piece reaches.
  std::size_t write(int fd, const char* data, std::size_t size, int& error) {
    std::lock_guard lock(mutex);
    const auto room = static_cast<std::size_t>(std::max<std::int64_t>(piece.left(), 0));
    const std::size_t kept = std::min(size, room);
    error = write_at(fd, data, kept, piece.done);
    if (error != 0) {
      return 0;
    }
    piece.done += static_cast<std::int64_t>(kept);
    return kept;
  }
  // Gives all but the first of `parts` equal parts of what is left to new pieces, as
  // many as are at least kSmallestPiece.
  std::vector<Piece> split(int parts) {
    std::lock_guard lock(mutex);
    std::vector<Piece> cut;
    for (const std::int64_t at : split_points(piece.done, piece.end, parts)) {
      if (!cut.empty()) {
        cut.back().end = at;
      }
      cut.push_back({at, at, piece.end});
    }
    if (!cut.empty()) {
      piece.end = cut.front().start;
    }
    return cut;
  }

  // Guards `piece`, which the connection advances and a split shortens.
  std::mutex mutex;
  Piece piece;
  // The rest belongs to the transfer's own thread.
  bool running = false;
  HostConnections::Ticket ticket;
  std::jthread thread;
};

// How a connection ended.
enum class Ending {
  kDone,          // its piece is whole
  kFailed,        // refused, reset, stalled, short: its piece may go to a new one later
  kNoRanges,      // the server does not answer the ranges as asked
  kOtherVersion,  // the server's file is another version now
  kDisk,          // the file could not be written
  kNoSpace,       // the file cannot fit in the folder
  kStopped,
};

struct Ended {
  Slot* slot = nullptr;
  Ending ending = Ending::kDone;
  ReasonText reason;
  int error = 0;
};

// What the connections tell the transfer.
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Ended> ended;
  // The first connection's answer was taken; its version and length.
  bool taken = false;
  std::string validator;
  std::int64_t length = -1;
};

// What a connection asks for and judges its answer by.
struct Ask {
  bool first = false;  // the transfer's first connection, whose answer decides
  std::string validator;
  std::int64_t length = -1;
};

Ending ending_of(const HttpError& failed, std::optional<PieceAnswer> verdict, bool no_space) {
  switch (failed.kind()) {
    case HttpFailure::kAborted:
      return Ending::kStopped;
    case HttpFailure::kWrite:
      return Ending::kDisk;
    case HttpFailure::kRefused:
      if (no_space) {
        return Ending::kNoSpace;
      }
      return verdict == PieceAnswer::kOtherVersion ? Ending::kOtherVersion : Ending::kNoRanges;
    case HttpFailure::kStatus:
      return failed.details().status == 416 ? Ending::kNoRanges : Ending::kFailed;
    default:
      return Ending::kFailed;
  }
}

void fetch_piece(const SplitJob& job, Shared& shared, Slot& slot, const std::stop_token& halt,
                 const Ask& ask) {
  Ended ended;
  ended.slot = &slot;
  std::optional<PieceAnswer> verdict;
  bool no_space = false;
  try {
    const std::unique_ptr<HttpClient> client = job.clients->make(halt, RequestRole::kStream);
    client->set_referer(job.referer);
    const Piece piece = slot.snapshot();
    RangeRequest range;
    range.piece = true;
    range.from = piece.done;
    range.if_range = ask.validator;
    // A new file's first request asks for all the rest, so its answer states the
    // whole length; every other asks for its piece.
    range.to = piece.end == kUnknownEnd ? -1 : piece.end - 1;
    client->on_response([&](const ResponseHead& head) -> ReasonText {
      verdict = judge_piece_answer(head, range.from, range.to, ask.length, ask.validator);
      if (*verdict != PieceAnswer::kTake) {
        return PELMORA_TEXT("pelmora::Reasons", "the answer does not fit the file on disk");
      }
      if (!ask.first) {
        return {};
      }
      const std::int64_t length = head.content_range.total;
      ReasonText shortfall = folder_space_shortfall(
          job.folder, length, std::max<long long>(file_size(job.fd), 0), job.free_space);
      if (!shortfall.empty()) {
        no_space = true;
        return shortfall;
      }
      {
        std::lock_guard lock(slot.mutex);
        slot.piece.end = std::min(slot.piece.end, length);
      }
      std::lock_guard lock(shared.mutex);
      shared.taken = true;
      shared.validator = head.validator();
      shared.length = length;
      shared.changed.notify_all();
      return {};
    });
    client->get_to_sink(job.url, range,
                        [&slot, fd = job.fd](const char* data, std::size_t size, int& error) {
                          return slot.write(fd, data, size, error);
                        });
    ended.ending = slot.snapshot().left() == 0 ? Ending::kDone : Ending::kFailed;
  } catch (const HttpError& failed) {
    ended.ending = ending_of(failed, verdict, no_space);
    ended.reason = failed.reason();
    ended.error = failed.details().error_number;
  } catch (const std::exception& failed) {
    ended.ending = Ending::kFailed;
    ended.reason = failed.what();
  }
  std::lock_guard lock(shared.mutex);
  shared.ended.push_back(std::move(ended));
  shared.changed.notify_all();
}

// The transfer's own side: starts the connections, takes their endings, splits the
// pieces and keeps the record.
class Splitter {
 public:
  Splitter(const SplitJob& job, const SplitHooks& hooks) : job_(job), hooks_(hooks) {
    validator_ = job.partial.validator;
    length_ = job.partial.length;
    if (!job.pieces.empty()) {
      for (const Piece& piece : job.pieces) {
        slots_.emplace_back(piece);
      }
      recorded_ = true;
    } else {
      const std::int64_t end = length_ > 0 && !validator_.empty() ? length_ : kUnknownEnd;
      if (end == kUnknownEnd) {
        length_ = -1;
      }
      slots_.emplace_back(Piece{0, job.partial.on_disk, end});
    }
  }

  SplitResult run();

 private:
  using Outcome = SplitResult::Outcome;

  void start(Slot& slot, HostConnections::Ticket ticket, bool first);
  // Takes what the connections told; an outcome when the transfer ends with it.
  std::optional<Outcome> take_endings(std::vector<Ended>& endings);
  // The first answer was taken: records the pieces and preallocates the file.
  std::optional<Outcome> take_first_answer();
  // Starts connections while the limit, the host cap and the retry gap allow.
  void start_more();
  // The idle piece with the most left, or a new one split from the running piece with
  // the most left.
  Slot* next_piece();
  std::vector<Piece> pieces();
  bool save() { return hooks_.save(partial(), pieces()); }
  PartialFile partial() const { return {0, validator_, length_}; }
  SplitResult finish(Outcome outcome);

  const SplitJob& job_;
  const SplitHooks& hooks_;
  Shared shared_;
  std::stop_source halt_;
  std::deque<Slot> slots_;
  std::string validator_;
  std::int64_t length_ = -1;
  bool taken_ = false;
  // A record of the pieces is on disk, so the file may have holes.
  bool recorded_ = false;
  int running_ = 0;
  bool failed_once_ = false;
  bool failed_now_ = false;  // a connection failed in the last endings taken
  bool start_over_ = false;
  Clock::time_point next_try_ = Clock::now();
  std::optional<HostConnections::Ticket> spare_;
  ReasonText reason_;
  FailureCause cause_ = FailureCause::kNone;
};

void Splitter::start(Slot& slot, HostConnections::Ticket ticket, bool first) {
  slot.running = true;
  slot.ticket = std::move(ticket);
  ++running_;
  slot.thread = std::jthread([this, &slot, ask = Ask{first, validator_, length_}] {
    fetch_piece(job_, shared_, slot, halt_.get_token(), ask);
  });
}

std::vector<Piece> Splitter::pieces() {
  std::vector<Piece> all;
  for (Slot& slot : slots_) {
    all.push_back(slot.snapshot());
  }
  std::sort(all.begin(), all.end(),
            [](const Piece& a, const Piece& b) { return a.start < b.start; });
  return all;
}

std::optional<SplitResult::Outcome> Splitter::take_first_answer() {
  taken_ = true;
  hooks_.taken(partial());
  if (!save()) {
    // Without a record of them there are no pieces: the first connection goes on
    // alone and writes the file from its start.
    return std::nullopt;
  }
  recorded_ = true;
  if (const int error = preallocate(job_.fd, length_); error != 0) {
    reason_ = file_error_reason(error, job_.folder);
    cause_ = FailureCause::kDisk;
    return Outcome::kFailed;
  }
  // What the first connection has left is shared out at once, so that every connection
  // starts with a piece of its own.
  const auto first =
      std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.running; });
  if (first != slots_.end()) {
    for (const Piece& piece : first->split(job_.connections)) {
      slots_.emplace_back(piece);
    }
  }
  return std::nullopt;
}

std::optional<SplitResult::Outcome> Splitter::take_endings(std::vector<Ended>& endings) {
  std::optional<Outcome> outcome;
  failed_now_ = false;
  for (Ended& ended : endings) {
    Slot& slot = *ended.slot;
    slot.thread.join();
    slot.running = false;
    --running_;
    if (!spare_) {
      spare_ = std::move(slot.ticket);
    }
    slot.ticket = {};
    switch (ended.ending) {
      case Ending::kDone:
      case Ending::kStopped:
        break;
      case Ending::kFailed:
        failed_once_ = true;
        failed_now_ = true;
        next_try_ = Clock::now() + job_.retry_gap;
        if (!taken_) {
          outcome = Outcome::kOneConnection;
        }
        break;
      case Ending::kNoRanges:
        outcome = Outcome::kOneConnection;
        break;
      case Ending::kOtherVersion:
        start_over_ = true;
        outcome = Outcome::kOneConnection;
        break;
      case Ending::kDisk:
        reason_ = file_error_reason(ended.error, job_.folder);
        cause_ = FailureCause::kDisk;
        return Outcome::kFailed;
      case Ending::kNoSpace:
        reason_ = ended.reason;
        cause_ = FailureCause::kDisk;
        return Outcome::kFailed;
    }
  }
  return outcome;
}

Slot* Splitter::next_piece() {
  Slot* idle = nullptr;
  Slot* largest = nullptr;
  std::int64_t idle_left = 0;
  std::int64_t largest_left = 0;
  for (Slot& slot : slots_) {
    const std::int64_t left = slot.snapshot().left();
    if (!slot.running && left > idle_left) {
      idle = &slot;
      idle_left = left;
    } else if (slot.running && left > largest_left) {
      largest = &slot;
      largest_left = left;
    }
  }
  if (idle != nullptr) {
    return idle;
  }
  if (largest == nullptr) {
    return nullptr;
  }
  const std::vector<Piece> cut = largest->split(2);
  if (cut.empty()) {
    return nullptr;
  }
  return &slots_.emplace_back(cut.front());
}

void Splitter::start_more() {
  while (running_ < job_.connections) {
    const auto now = Clock::now();
    if (failed_once_ && now < next_try_) {
      return;
    }
    Slot* slot = next_piece();
    if (slot == nullptr) {
      return;
    }
    HostConnections::Ticket ticket = spare_ ? std::move(*std::exchange(spare_, std::nullopt))
                                            : job_.clients->host_connections().more(job_.url);
    if (!ticket) {
      // The host has all the connections it may have; the piece waits, idle.
      return;
    }
    start(*slot, std::move(ticket), false);
    if (failed_once_) {
      next_try_ = now + job_.retry_gap;
    }
  }
}

SplitResult Splitter::finish(Outcome outcome) {
  halt_.request_stop();
  for (Slot& slot : slots_) {
    if (slot.thread.joinable()) {
      slot.thread.join();
    }
  }
  SplitResult result;
  result.outcome = outcome;
  result.reason = reason_;
  result.cause = cause_;
  std::vector<Piece> all = pieces();
  if (outcome == Outcome::kComplete) {
    result.partial = {length_, validator_, length_};
    return result;
  }
  if (outcome == Outcome::kOneConnection) {
    const std::int64_t from_start = start_over_ ? 0 : bytes_from_start(all);
    result.partial =
        start_over_ ? PartialFile{0, {}, -1} : PartialFile{from_start, validator_, length_};
    // One connection cuts the file to the bytes from its start; the record says so
    // first, so that no record ever claims bytes the file lost.
    if (recorded_ && length_ > 0 && !hooks_.save(partial(), {{0, from_start, length_}})) {
      result.outcome = Outcome::kFailed;
      result.reason = file_error_reason(EIO, job_.folder);
      result.cause = FailureCause::kDisk;
    }
    return result;
  }
  result.partial = {bytes_from_start(all), validator_, length_};
  if (recorded_) {
    hooks_.save(partial(), all);
  }
  return result;
}

SplitResult Splitter::run() {
  // A stop wakes the transfer at once and aborts every connection.
  std::stop_callback forward(job_.stop, [this] {
    halt_.request_stop();
    std::lock_guard lock(shared_.mutex);
    shared_.changed.notify_all();
  });
  HostConnections& hosts = job_.clients->host_connections();
  Slot* first = nullptr;
  for (Slot& slot : slots_) {
    if (slot.snapshot().left() > 0) {
      first = &slot;
      break;
    }
  }
  if (first == nullptr) {
    return finish(Outcome::kComplete);
  }
  start(*first, hosts.first(job_.url), true);
  auto last_record = Clock::now();
  std::int64_t recorded_done = 0;
  std::vector<Ended> endings;
  for (;;) {
    bool answer_taken = false;
    {
      std::unique_lock lock(shared_.mutex);
      shared_.changed.wait_for(lock, kTick, [&] {
        return !shared_.ended.empty() || job_.stop.stop_requested() || (shared_.taken && !taken_);
      });
      endings.swap(shared_.ended);
      if (shared_.taken && !taken_) {
        answer_taken = true;
        validator_ = shared_.validator;
        length_ = shared_.length;
      }
    }
    if (job_.stop.stop_requested()) {
      return finish(Outcome::kStopped);
    }
    if (answer_taken) {
      if (const std::optional<Outcome> outcome = take_first_answer()) {
        return finish(*outcome);
      }
    }
    const std::optional<Outcome> outcome = take_endings(endings);
    endings.clear();
    if (outcome) {
      return finish(*outcome);
    }
    const std::vector<Piece> all = pieces();
    hooks_.progress(bytes_done(all), running_);
    if (taken_ && length_ > 0 && bytes_from_start(all) == length_) {
      return finish(Outcome::kComplete);
    }
    // When the last connection failed, one connection goes on with its own retries.
    if (running_ == 0 && (!recorded_ || failed_now_)) {
      return finish(Outcome::kOneConnection);
    }
    if (taken_ && recorded_) {
      start_more();
      const std::int64_t done = bytes_done(all);
      if (Clock::now() - last_record >= kRecordEvery ||
          done - recorded_done >= length_ / kRecordParts) {
        save();
        last_record = Clock::now();
        recorded_done = done;
      }
    }
  }
}

}  // namespace

SplitResult run_split_transfer(const SplitJob& job, const SplitHooks& hooks) {
  return Splitter(job, hooks).run();
}

}  // namespace pelmora
