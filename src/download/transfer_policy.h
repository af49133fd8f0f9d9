// The rules of a download's attempts: given what is on disk of the file and what the
// server answered, whether the body is appended, the file starts again from byte 0,
// the stream address is grabbed again, the attempt is retried after a wait, or the
// download fails, and with which reason. Pure functions, so the rules are read and
// tested as tables of server answers; the download thread carries them out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "list/item.h"
#include "net/http_client.h"
#include "net/response_head.h"

namespace pelmora {

// The temporary file as far as it got: its bytes belong to the version of the file
// that the validator names, whose whole length the server stated.
struct PartialFile {
  std::int64_t on_disk = 0;
  std::string validator;     // strong ETag, else Last-Modified; empty when none was sent
  std::int64_t length = -1;  // -1 while no answer stated it
};

// The request for the next attempt: the rest of the file when its version is known
// (a validator without control characters), else the whole file (the bytes on disk
// stay until an answer with all of it is taken).
RangeRequest next_request(const PartialFile& partial);

enum class ResponseAction {
  kAppend,      // the answer (206) is the rest of the same file: write it after the bytes on disk
  kStartAgain,  // the answer (200) is the whole file: empty the temporary file and write it
  kAskForAll,   // the answer does not fit what is on disk: empty the file, ask for all of it
  kRefuse,  // the answer is no video (a web page, a status but 200 or 206): fail with the reason
};

struct ResponseDecision {
  ResponseAction action = ResponseAction::kRefuse;
  ReasonText reason;  // for kRefuse
};

// What to do with a successful answer (2xx) to a request that asked from `asked_from`
// on (0: the whole file). Only 200 and 206 carry a video body.
ResponseDecision decide_response(const PartialFile& partial, std::int64_t asked_from,
                                 const ResponseHead& head);

// How a transfer that ended without an error left the file: complete, short (a
// connection that closed early, tried again like one), or wrong.
enum class Completion { kComplete, kShort, kWrong };
struct CompletionCheck {
  Completion completion = Completion::kWrong;
  ReasonText reason;  // for kWrong
};
// The whole file's length: the one an answer stated, else the HEAD's size from the page
// grab (head_size, -1 or 0 when unknown); -1 when neither is known.
std::int64_t known_length(const PartialFile& partial, std::int64_t head_size);

// The length to hold is known_length(). With no length anywhere, a transfer that
// ended with the protocol's end mark is complete. Zero bytes never are.
CompletionCheck check_completion(const PartialFile& partial, std::int64_t head_size);

enum class FailureAction {
  kRetry,      // wait, then try again from what is on disk
  kRegrab,     // the stream address has probably expired: grab the page again
  kAskForAll,  // the range did not fit: empty the file and ask for all of it at once
  kComplete,   // the server says the file on disk is already whole
  kFail,
  kStop,
};

struct FailureDecision {
  FailureAction action = FailureAction::kFail;
  std::chrono::seconds wait{0};              // for kRetry
  ReasonText reason;                         // for kFail
  FailureCause cause = FailureCause::kNone;  // for kFail
};

struct AttemptState {
  int retries_done = 0;
  int retries_allowed = 0;
  // The stream address answered with the file before, in this run or the one whose
  // bytes are on disk.
  bool address_worked = false;
  std::int64_t asked_from = 0;
  // The HEAD's size from the page grab; -1 or 0 when unknown.
  std::int64_t head_size = -1;
};

// What to do after an attempt failed. A transient failure (no connection, a reset or
// early close, a stall, HTTP 5xx, 408, 429) is retried while retries are left; a
// 401, 403, 404 or 410 from an address that worked before grabs the page again,
// which counts as a retry too. The reason of a short file after the last retry is
// "incomplete (x of y)". error is the failure's text.
FailureDecision decide_failure(const HttpFailureDetails& details, const ReasonText& error,
                               const PartialFile& partial, const AttemptState& state);

// The wait before retry number `retry` (1 for the first): 1, 2, 4, 8, then 16 s; a
// Retry-After the server sent (retry_after, -1 for none) in its place, up to 60 s.
std::chrono::seconds retry_wait(int retry, std::int64_t retry_after);

}  // namespace pelmora
