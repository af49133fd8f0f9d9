// What the HTTP clients of one run share: the connections they keep open between
// requests, their TLS sessions and name lookups, and the trusted CA certificates,
// read once. All clients of a pool have the same network settings (proxy, trusted
// CAs, pinned addresses), so any of them may ride any kept connection; other
// settings need another pool, and no connection crosses from one pool to another.
//
// The kept connections live in lanes (TransferLane): a request takes a lane, runs in
// it on its own thread, and gives it back when it succeeded. A request that failed in
// any way (reset, stalled, refused, aborted, an error status) drops its lane, which
// closes the lane's connections, so a connection that failed is never used again.
// Lanes rather than one shared connection cache: libcurl shares TLS sessions and name
// lookups between threads safely, but not connections.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "net/transfer_lane.h"
#include "net/trusted_certificates.h"
#include "util/network_settings.h"

namespace pelmora {

class ConnectionPool {
 public:
  // The most lanes kept while no request uses them; the oldest go first.
  static constexpr std::size_t kMaxIdleLanes = 16;

  explicit ConnectionPool(const NetworkSettings& settings);
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // Whether clients with these settings may use the pool: the settings that decide
  // where a connection leads and whom it trusts are the pool's.
  bool serves(const NetworkSettings& settings) const;

  // Sets up a client's handle to share the pool's TLS sessions and name lookups and
  // to verify TLS peers with the pool's certificates. The handle must be cleaned up
  // before the pool goes.
  void attach(CURL* easy);
  // A lane for a request to the address: an idle one whose kept connections lead to
  // its server when there is one, else the one that went idle last, else a new one.
  // Null when no lane could be made. Safe from any thread.
  std::unique_ptr<TransferLane> take(const std::string& url);
  // Gives back the lane of a request that succeeded, with its connections.
  void give_back(std::unique_ptr<TransferLane> lane);
  // Why no TLS connection can be made (the trusted certificates cannot be read);
  // empty when they can.
  std::string trust_problem();

 private:
  static void lock(CURL* easy, curl_lock_data data, curl_lock_access access, void* user);
  static void unlock(CURL* easy, curl_lock_data data, void* user);
  static CURLcode set_up_tls(CURL* easy, void* context, void* user);

  const NetworkSettings settings_;
  // One lock for each kind of data that libcurl shares.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
  CURLSH* share_ = nullptr;
  TrustedCertificates trusted_;
  // Whether libcurl speaks TLS through OpenSSL, whose contexts the pool sets up.
  const bool openssl_;
  std::mutex mutex_;
  // Oldest first.
  std::vector<std::unique_ptr<TransferLane>> idle_;
};

}  // namespace pelmora
