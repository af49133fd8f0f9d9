// A download's transfer over several connections at once. The first connection asks
// for a range; only when the server answers it with 206 and exactly the bytes asked
// for, with a validator, does the file take pieces: the answer's version and length
// are recorded with the pieces, the file is preallocated, and further connections
// each fetch a piece with If-Range, the largest piece left being split in two for
// every new one. Anything that puts the file's version or the server's ranges in
// doubt hands the file back to one connection, with the bytes from its start that
// are sure (or none, when the version changed), never a mix of versions. A server
// that refuses further connections leaves the download to those that work, with at
// most one new try per retry gap.
//
// The connections run on threads of their own, which the transfer joins before it
// returns; the rules they follow (piece_plan) do not depend on how they are driven.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "download/piece_plan.h"
#include "download/space_check.h"
#include "download/transfer_policy.h"
#include "net/http_client_factory.h"

namespace pelmora {

struct SplitJob {
  std::string url;
  std::string referer;
  const HttpClientFactory* clients = nullptr;
  // Stops the transfer: aborts every connection.
  std::stop_token stop;
  int connections = 1;  // the most connections at once
  std::string folder;   // where the file lies, for the reasons of write failures
  int fd = -1;          // the temporary file, open for writing
  // What the file holds: its version and length, and, without pieces, `on_disk`
  // bytes from its start.
  PartialFile partial;
  // The pieces an earlier run recorded; empty when the file has none.
  std::vector<Piece> pieces;
  // The free space of the folder; empty asks the system.
  FreeSpace free_space;
  // After a connection failed, new connections start at most once per this time.
  std::chrono::milliseconds retry_gap{1000};
};

struct SplitHooks {
  // The first answer was taken: the file belongs to this version.
  std::function<void(const PartialFile& partial)> taken;
  // The bytes on disk, all pieces together, and the connections that run now; at
  // least every 200 ms.
  std::function<void(std::int64_t on_disk, int connections)> progress;
  // Keeps the record of the file's pieces; false when it could not be written.
  std::function<bool(const PartialFile& partial, const std::vector<Piece>& pieces)> save;
};

struct SplitResult {
  enum class Outcome {
    kComplete,
    kStopped,
    kFailed,
    // The rest is for one connection: `partial` says what the file holds from its
    // start, and the record says the same.
    kOneConnection,
  };
  Outcome outcome = Outcome::kFailed;
  ReasonText reason;                         // for kFailed
  FailureCause cause = FailureCause::kNone;  // for kFailed
  PartialFile partial;
};

SplitResult run_split_transfer(const SplitJob& job, const SplitHooks& hooks);

}  // namespace pelmora
