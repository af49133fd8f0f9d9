// The hook that every new HTTP client passes through before its first request: it
// applies the proxy settings that the front end installed.
#pragma once

#include "net/http_client.h"

namespace pelmora {

// Makes the client use the HTTP proxy server, port, user name and password of the
// current proxy settings when they are enabled and name a server.
void set_proxy(HttpClient& client);

}  // namespace pelmora
