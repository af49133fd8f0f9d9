/*
 * Builds a lane's multi handle with at most kMaxKeptConnections kept connections and its socket
 * loop, keeps the origins that lane's connections lead to, newest first, and turns addresses into
 * origins for matching. note_origin and leads_to work on that list only, so a pool picks a lane by
 * its recent servers.
 */
#include "net/transfer_lane.h"

#include <algorithm>
#include <cctype>

namespace pelmora {

TransferLane::TransferLane() : multi_(curl_multi_init()) {
  // A failed multi handle leaves loop_ null, so usable() reports false.
  if (!multi_) {
    return;
  }
  curl_multi_setopt(multi_.get(), CURLMOPT_MAXCONNECTS, kMaxKeptConnections);
  loop_ = std::make_unique<SocketLoop>(multi_.get());
}

// The loop goes first: it detaches its callbacks from the multi handle, which then
// closes its connections.
TransferLane::~TransferLane() {
  loop_.reset();
}

void TransferLane::note_origin(const std::string& origin) {
  if (origin.empty()) {
    return;
  }
  // Erasing first keeps each origin once and moves a repeat to the front.
  std::erase(origins_, origin);
  origins_.insert(origins_.begin(), origin);
  // Dropping the oldest mirrors the connection cap set on the multi handle.
  if (origins_.size() > static_cast<std::size_t>(kMaxKeptConnections)) {
    origins_.pop_back();
  }
}

bool TransferLane::leads_to(const std::string& origin) const {
  return std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

std::string origin_of(const std::string& url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) {
    return {};
  }
  std::string origin;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    origin = std::string(scheme) + "://" + host + ":" + port;
    std::transform(origin.begin(), origin.end(), origin.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  // Parts are freed on every path, including when an earlier step failed.
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(parsed);
  return origin;
}

}  // namespace pelmora
