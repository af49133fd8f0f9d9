// One attempt of a download's transfer: one GET of the stream that asks for the
// range, judges the answer by transfer_policy before its body is written, and appends
// the body to the temporary file or starts the file again. It returns how the attempt
// ended; what comes next is the retry policy's to decide.
#pragma once

#include <string>

#include "download/stream_transfer.h"
#include "download/transfer_policy.h"
#include "net/http_client.h"

namespace pelmora {

struct AttemptResult {
  // The body ended with the protocol's end mark; otherwise `failure` and `error` say
  // why it did not.
  bool completed = false;
  HttpFailureDetails failure;
  ReasonText error;
  // An answer was taken: the address serves the file.
  bool taken = false;
  // The answer did not fit what is on disk: the next attempt asks for the whole file.
  bool refit = false;
  // The rest of the file cannot fit in the folder; `error` says what it needs.
  bool no_space = false;
  // Why the temporary file could not be cut, when it could not; 0 otherwise.
  int file_error = 0;
};

// Asks `url` for `range` of the file that `partial` describes. `partial` follows the
// answer: an answer that starts the file again empties it. The file's length on disk
// is the caller's to read afterwards.
AttemptResult run_attempt(const TransferJob& job, const std::string& url, const RangeRequest& range,
                          PartialFile& partial, const TransferHooks& hooks);

// Empties the file, or cuts it to `at` bytes, so the next write goes there. Returns
// 0, or the errno of the failure.
int cut_file(int fd, std::int64_t at);

}  // namespace pelmora
