// pelmora-dl's exit statuses: one per cause of failure, so a script can tell a full
// disk from a network that is down or an address that is no video.
#pragma once

#include <optional>

#include "list/item.h"

namespace pelmora {

constexpr int kExitFinished = 0;    // every address finished (or was skipped as done)
constexpr int kExitMixed = 1;       // failures of different causes, or an unexpected one
constexpr int kExitUsage = 2;       // bad usage, configuration or input file
constexpr int kExitDisk = 3;        // the output folder or the disk
constexpr int kExitNetwork = 4;     // no connection, TLS, a stall, after the retries
constexpr int kExitServer = 5;      // the server refused or sent no video
constexpr int kExitNotVideo = 6;    // no Pelmora video address, or a page without a video
constexpr int kExitConversion = 7;  // the conversion failed
// A run stopped by a signal ends with 128 and the signal's number (130 for SIGINT,
// 143 for SIGTERM).
constexpr int kExitSignalBase = 128;

// The status of one cause of failure.
int exit_status_of(FailureCause cause);

// The run's status from its failures: 0 without any, the status of their cause when
// they share one, else 1.
class ExitStatus {
 public:
  void failed(FailureCause cause);
  int status() const;

 private:
  std::optional<int> status_;
  bool mixed_ = false;
};

}  // namespace pelmora
