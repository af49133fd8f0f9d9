// The transfer of one download: attempts that GET the stream into the temporary file
// (transfer_attempt), and between them the retry policy of transfer_policy carried
// out: resume with Range and If-Range, start again when the server's file changed,
// wait and try again after transient failures, find the stream address again when it
// has expired. It ends complete, failed with its reason, or stopped; the bytes on disk
// always belong to one version of the file.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "download/space_check.h"
#include "download/transfer_policy.h"
#include "grab/stream_address.h"
#include "net/http_client_factory.h"

namespace pelmora {

struct TransferJob {
  std::string url;
  std::string referer;
  const HttpClientFactory* clients = nullptr;
  // Stops the transfer: aborts the request under way and ends a wait.
  std::stop_token stop;
  int retries = 0;      // tries after a transient failure
  std::string folder;   // where the temporary file lies, for the reasons of write failures
  int fd = -1;          // the temporary file, open for writing
  PartialFile partial;  // what the file holds already
  // The address gave these bytes: a 401, 403, 404 or 410 from it means it expired.
  bool address_worked = false;
  std::int64_t head_size = -1;  // the HEAD's size from the page grab
  // The free space of the folder; empty asks the system.
  FreeSpace free_space;
};

// A wait before the next attempt: how long it lasts, which retry comes after it, how
// many are allowed, and the failure it follows.
struct RetryPause {
  std::chrono::seconds wait{0};
  int retry = 0;
  int retries = 0;
  ReasonText reason;
};

struct TransferHooks {
  // The file holds `on_disk` bytes of `length` (-1 when unknown): when an answer was
  // taken and after every received block.
  std::function<void(std::int64_t on_disk, std::int64_t length)> progress;
  // The transfer is waiting for data; called at least every 200 ms while a request runs.
  std::function<void()> tick;
  // An answer was taken: the file now belongs to this version and address.
  std::function<void(const PartialFile& partial, const std::string& url)> taken;
  // Waits before the next attempt; false when a stop ended the wait.
  std::function<bool(const RetryPause& pause)> wait;
  // The stream address found again, when the old one expired.
  std::function<std::optional<FreshStream>()> find_stream;
};

struct TransferResult {
  enum class Outcome { kComplete, kFailed, kStopped };
  Outcome outcome = Outcome::kFailed;
  ReasonText reason;                         // for kFailed
  FailureCause cause = FailureCause::kNone;  // for kFailed
  PartialFile partial;                       // what the file holds at the end
  std::string url;                           // the address the file came from last
};

TransferResult run_transfer(const TransferJob& job, const TransferHooks& hooks);

}  // namespace pelmora
