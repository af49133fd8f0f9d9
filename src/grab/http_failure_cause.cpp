/*
 * Sorts the kind of an HTTP failure into a network, server or disk cause.
 */
#include "grab/http_failure_cause.h"

namespace pelmora {

FailureCause failure_cause(const HttpFailureDetails& details) {
  switch (details.kind) {
    case HttpFailure::kNetwork:
    case HttpFailure::kConnect:
    case HttpFailure::kClosedEarly:
    case HttpFailure::kStalled:
      return FailureCause::kNetwork;
    case HttpFailure::kStatus:
    case HttpFailure::kRefused:
      return FailureCause::kServer;
    case HttpFailure::kWrite:
      return FailureCause::kDisk;
    case HttpFailure::kAborted:
      // An abort leaves the switch and gives kNone, so a stopped request records no failure cause.
      break;
  }
  return FailureCause::kNone;
}

}  // namespace pelmora
