/*
 * Maps each failure cause to an exit status and folds a run's failures into one status, which
 * becomes kExitMixed once two failures differ.
 */
#include "cli/exit_status.h"

namespace pelmora {

int exit_status_of(FailureCause cause) {
  switch (cause) {
    case FailureCause::kDisk:
      return kExitDisk;
    case FailureCause::kNetwork:
      return kExitNetwork;
    case FailureCause::kServer:
      return kExitServer;
    case FailureCause::kNotVideo:
      return kExitNotVideo;
    case FailureCause::kConversion:
      return kExitConversion;
    // Causes without a status of their own give kExitMixed, so a lone unexpected failure ends the
    // run with 1.
    case FailureCause::kNone:
    case FailureCause::kAlreadyListed:
    case FailureCause::kUnexpected:
      break;
  }
  return kExitMixed;
}

void ExitStatus::failed(FailureCause cause) {
  const int status = exit_status_of(cause);
  // Once set, mixed stays set: failures of disk, then network, then disk again still give 1.
  mixed_ = mixed_ || (status_ && *status_ != status);
  status_ = status;
}

int ExitStatus::status() const {
  if (!status_) {
    return kExitFinished;
  }
  return mixed_ ? kExitMixed : *status_;
}

}  // namespace pelmora
