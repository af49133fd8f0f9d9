// The network settings that every HTTP client of a front end works with: the proxy,
// the stall time, the retry count and connections of downloads, the trusted CAs and the pinned
// addresses. Each front end builds one value from its options, its proxy window and
// the environment (read once), and hands it down to every client it starts; no
// client reads anything global.
#pragma once

#include <string>
#include <vector>

#include "util/proxy_settings.h"

namespace pelmora {

struct NetworkSettings {
  static constexpr int kDefaultStallSeconds = 30;
  static constexpr int kDefaultRetries = 5;
  // The most connections one download may use at once.
  static constexpr int kMostConnections = 16;

  ProxySettings proxy;
  // A transfer that moves fewer than HttpClient::kStallBytes in any window of this
  // many seconds fails as stalled.
  int stall_seconds = kDefaultStallSeconds;
  // How often a download tries again after a transient failure; 0 never does.
  int retries = kDefaultRetries;
  // How many connections one download may use at once (1 to kMostConnections). A
  // download splits over several only when the server answers ranges as asked; 1
  // fetches every stream over one connection.
  int connections = 1;
  // A PEM file of trusted CAs that replaces the system's; empty keeps the system's.
  std::string ca_bundle;
  // "host:port:address" entries that send a host name on a port to that address.
  std::vector<std::string> resolve;
};

// The settings that the environment gives: PELMORA_CA_BUNDLE names the CA file, and
// PELMORA_RESOLVE holds comma-separated resolve entries. Everything else keeps its
// default. The front ends call this once, when they start.
NetworkSettings network_settings_from_environment();

}  // namespace pelmora
