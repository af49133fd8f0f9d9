// One lane of a connection pool: a libcurl multi handle, the connections that it
// keeps open after its transfers, and the socket loop that drives it. One transfer
// at a time runs in a lane, on the thread that took it from the pool; the lane
// remembers which servers its kept connections lead to, so that the pool hands a
// request the lane that may already be connected to its server.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "net/socket_loop.h"

namespace pelmora {

class TransferLane {
 public:
  // The most connections a lane keeps open after its transfers.
  static constexpr long kMaxKeptConnections = 4;

  TransferLane();
  ~TransferLane();
  TransferLane(const TransferLane&) = delete;
  TransferLane& operator=(const TransferLane&) = delete;

  // False when libcurl or the socket loop could not be set up.
  bool usable() const { return multi_ && loop_ && loop_->usable(); }
  CURLM* multi() const { return multi_.get(); }
  SocketLoop& loop() { return *loop_; }

  // The lane's transfer used a connection to this origin.
  void note_origin(const std::string& origin);
  bool leads_to(const std::string& origin) const;

 private:
  struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };

  std::unique_ptr<CURLM, MultiDeleter> multi_;
  std::unique_ptr<SocketLoop> loop_;
  // Newest first, at most kMaxKeptConnections.
  std::vector<std::string> origins_;
};

// "scheme://host:port" of an address, in lower case with the scheme's port filled
// in; empty when the address does not parse.
std::string origin_of(const std::string& url);

}  // namespace pelmora
