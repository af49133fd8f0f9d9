// The HTTP proxy as the user set it: in the proxy window, or with pelmora-dl's
// --proxy and --proxy-user options.
#pragma once

#include <string>

namespace pelmora {

struct ProxySettings {
  bool enabled = false;
  std::string server;
  std::string port;  // kept as typed
  std::string username;
  std::string password;
};

}  // namespace pelmora
