// Where every HTTP client of a session comes from: the clients are built from the
// session's network settings, send the user agent of the request's role, share the session's
// stream buffer budget and its connection pool (kept connections, TLS sessions, name
// lookups, the trusted CAs read once), and are aborted when the stop token they are
// made for trips. The settings may change while clients run; each client keeps the
// settings it was built with. A change of the proxy, the trusted CAs or the pinned
// addresses starts a new pool, so no later request rides a connection made under
// the settings before. Tests hand a session a factory of their own to see or change
// its clients.
#pragma once

#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "net/connection_pool.h"
#include "net/host_connections.h"
#include "net/http_client.h"
#include "net/rate_budget.h"
#include "net/stream_budget.h"
#include "net/user_agents.h"
#include "util/network_settings.h"

namespace pelmora {

class HttpClientFactory {
 public:
  HttpClientFactory(NetworkSettings settings, UserAgents agents);
  virtual ~HttpClientFactory() = default;
  HttpClientFactory(const HttpClientFactory&) = delete;
  HttpClientFactory& operator=(const HttpClientFactory&) = delete;

  // A new client with the settings in force now and the agent of `role`, aborted when
  // `stop` trips. Safe from any thread.
  virtual std::unique_ptr<HttpClient> make(std::stop_token stop, RequestRole role) const;

  // The settings that clients made from now on use.
  NetworkSettings settings() const;
  void set_settings(NetworkSettings settings);
  // The speed limit that every stream of the clients shares.
  RateBudget& rate_budget() const { return *rates_; }
  // The connections that the downloads of the clients hold to each host.
  HostConnections& host_connections() const { return *hosts_; }

 private:
  mutable std::mutex mutex_;
  NetworkSettings settings_;
  const UserAgents agents_;
  const std::shared_ptr<StreamBudgets> budgets_ = std::make_shared<StreamBudgets>();
  const std::shared_ptr<RateBudget> rates_ = std::make_shared<RateBudget>();
  const std::shared_ptr<HostConnections> hosts_ = std::make_shared<HostConnections>();
  std::shared_ptr<ConnectionPool> connections_;
};

}  // namespace pelmora
