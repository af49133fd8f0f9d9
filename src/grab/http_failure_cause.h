// The cause code of a failed request, for the item whose grab or download it ended.
#pragma once

#include "list/item.h"
#include "net/http_client.h"

namespace pelmora {

// No connection, TLS, a stall or an early close is the network's; an error status or
// a refused answer (a web page, a redirect to plain HTTP) the server's; a write that
// failed the disk's; an abort is no failure.
FailureCause failure_cause(const HttpFailureDetails& details);

}  // namespace pelmora
