/*
 * Builds each client from a copy of the settings and pool taken together under the mutex, so a
 * concurrent set_settings() cannot hand a client one pool with another's settings. The pool is
 * replaced only when it cannot serve the new settings.
 */
#include "net/http_client_factory.h"

#include <utility>

namespace pelmora {

// The pool is built from settings_ and not from the parameter, which is moved-from by then;
// settings_ is declared before connections_, so it is already set.
HttpClientFactory::HttpClientFactory(NetworkSettings settings, UserAgents agents)
    : settings_(std::move(settings)),
      agents_(std::move(agents)),
      connections_(std::make_shared<ConnectionPool>(settings_)) {}

std::unique_ptr<HttpClient> HttpClientFactory::make(std::stop_token stop, RequestRole role) const {
  NetworkSettings settings;
  std::shared_ptr<ConnectionPool> connections;
  {
    std::lock_guard lock(mutex_);
    settings = settings_;
    connections = connections_;
  }
  auto client = std::make_unique<HttpClient>(settings, budgets_, std::move(connections));
  client->set_user_agent(agents_.of(role));
  client->draw_rate_from(rates_);
  client->abort_when(std::move(stop));
  return client;
}

NetworkSettings HttpClientFactory::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void HttpClientFactory::set_settings(NetworkSettings settings) {
  std::shared_ptr<ConnectionPool> replaced;
  {
    std::lock_guard lock(mutex_);
    if (!connections_->serves(settings)) {
      // The old pool is kept in `replaced`, so it is released only after the lock is let go and
      // its teardown never runs under mutex_.
      replaced = std::exchange(connections_, std::make_shared<ConnectionPool>(settings));
    }
    settings_ = std::move(settings);
  }
  // The old pool goes with its last client; its idle connections may close here.
}

}  // namespace pelmora
