// The proxy settings that every HTTP client of the program applies. The window
// installs a source that reads its proxy window (the command line one built from
// its options); workers read the current values through set_proxy.
#pragma once

#include <functional>
#include <string>

namespace pelmora {

struct ProxySettings {
  bool enabled = false;
  std::string server;
  std::string port;  // kept as typed
  std::string username;
  std::string password;
};

using ProxySource = std::function<ProxySettings()>;

// Installs the source of the proxy settings; safe to call from any thread. An empty
// source means no proxy.
void install_proxy_source(ProxySource source);
// The settings the installed source gives now; no proxy when none is installed.
ProxySettings current_proxy_settings();

}  // namespace pelmora
