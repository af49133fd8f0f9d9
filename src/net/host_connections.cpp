/*
 * Counts connections per lower-cased host under one mutex. Each granted Ticket holds its host name
 * and a pointer back to the counter, and destroying or move-assigning it calls give_back, so each
 * grant lowers the count once.
 */
#include "net/host_connections.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace pelmora {

HostConnections::Ticket::Ticket(Ticket&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), host_(std::move(other.host_)) {}

HostConnections::Ticket& HostConnections::Ticket::operator=(Ticket&& other) noexcept {
  if (this != &other) {
    // This ticket returns its own grant before it takes over the other's.
    release();
    owner_ = std::exchange(other.owner_, nullptr);
    host_ = std::move(other.host_);
  }
  return *this;
}

void HostConnections::Ticket::release() {
  if (owner_ != nullptr) {
    std::exchange(owner_, nullptr)->give_back(host_);
  }
}

HostConnections::Ticket HostConnections::first(const std::string& url) {
  std::string host = host_of(url);
  std::lock_guard lock(mutex_);
  ++held_[host];
  return {this, std::move(host)};
}

HostConnections::Ticket HostConnections::more(const std::string& url) {
  std::string host = host_of(url);
  std::lock_guard lock(mutex_);
  int& held = held_[host];
  // With 16 held, more gives an empty ticket, while first would still raise the count to 17.
  if (held >= kMostPerHost) {
    return {};
  }
  ++held;
  return {this, std::move(host)};
}

int HostConnections::held(const std::string& url) const {
  std::lock_guard lock(mutex_);
  const auto found = held_.find(host_of(url));
  return found != held_.end() ? found->second : 0;
}

void HostConnections::give_back(const std::string& host) {
  std::lock_guard lock(mutex_);
  const auto found = held_.find(host);
  // A host's entry is erased when its count reaches zero, so held_ lists only hosts that have
  // connections.
  if (found != held_.end() && --found->second <= 0) {
    held_.erase(found);
  }
}

std::string host_of(const std::string& url) {
  std::string host = url;
  if (CURLU* parsed = curl_url()) {
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
      host = part;
    }
    curl_free(part);
    curl_url_cleanup(parsed);
  }
  // The fallback is lower-cased too: an unparsable "ABC" becomes "abc".
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return host;
}

}  // namespace pelmora
