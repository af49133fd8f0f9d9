#include "net/http_client_factory.h"

namespace pelmora {

HttpClientFactory::HttpClientFactory(NetworkSettings settings, std::string user_agent)
    : settings_(std::move(settings)), user_agent_(std::move(user_agent)) {}

std::unique_ptr<HttpClient> HttpClientFactory::make(std::stop_token stop) const {
  auto client = std::make_unique<HttpClient>(settings(), budgets_);
  client->set_user_agent(user_agent_);
  client->draw_rate_from(rates_);
  client->abort_when(std::move(stop));
  return client;
}

NetworkSettings HttpClientFactory::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void HttpClientFactory::set_settings(NetworkSettings settings) {
  std::lock_guard lock(mutex_);
  settings_ = std::move(settings);
}

}  // namespace pelmora
