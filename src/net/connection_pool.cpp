/*
 * Holds what every HTTP client with one set of network settings shares: a libcurl share object for
 * TLS sessions and name lookups, guarded by one mutex per kind of shared data, the trusted CA
 * certificates, and a list of idle lanes. attach wires a handle to the share and, when libcurl
 * uses OpenSSL, to set_up_tls. take and give_back move lanes in and out of the idle list under
 * mutex_.
 */
#include "net/connection_pool.h"

#include <openssl/ssl.h>

#include <string_view>

#include "net/tls_read_ahead.h"

namespace pelmora {
namespace {

bool libcurl_uses_openssl() {
  const char* tls = curl_version_info(CURLVERSION_NOW)->ssl_version;
  return tls != nullptr && std::string_view(tls).starts_with("OpenSSL/");
}

}  // namespace

ConnectionPool::ConnectionPool(const NetworkSettings& settings)
    : settings_(settings), trusted_(settings.ca_bundle), openssl_(libcurl_uses_openssl()) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  share_ = curl_share_init();
  // Without a share object the pool still works, but attach then leaves handles unshared.
  if (share_ == nullptr) {
    return;
  }
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &ConnectionPool::lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &ConnectionPool::unlock);
  // The callbacks find the pool through this pointer, so the pool must stay at this address while
  // handles use the share.
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

ConnectionPool::~ConnectionPool() {
  idle_.clear();
  if (share_ != nullptr) {
    curl_share_cleanup(share_);
  }
}

bool ConnectionPool::serves(const NetworkSettings& settings) const {
  const ProxySettings& a = settings_.proxy;
  const ProxySettings& b = settings.proxy;
  return a.enabled == b.enabled && a.server == b.server && a.port == b.port &&
         a.username == b.username && a.password == b.password &&
         settings_.ca_bundle == settings.ca_bundle && settings_.resolve == settings.resolve;
}

void ConnectionPool::lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<ConnectionPool*>(user)->locks_.at(static_cast<std::size_t>(data)).lock();
}

void ConnectionPool::unlock(CURL*, curl_lock_data data, void* user) {
  static_cast<ConnectionPool*>(user)->locks_.at(static_cast<std::size_t>(data)).unlock();
}

CURLcode ConnectionPool::set_up_tls(CURL*, void* context, void* user) {
  auto* ssl_context = static_cast<SSL_CTX*>(context);
  set_tls_read_ahead(ssl_context);
  // A failed install makes libcurl fail with CURLE_SSL_CACERT_BADFILE, which HttpClient::perform
  // turns into the text of trust_problem.
  return static_cast<ConnectionPool*>(user)->trusted_.install(ssl_context)
             ? CURLE_OK
             : CURLE_SSL_CACERT_BADFILE;
}

void ConnectionPool::attach(CURL* easy) {
  if (share_ != nullptr) {
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
  }
  if (openssl_) {
    // libcurl reads no CA file for a connection; the pool's certificates verify it.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &ConnectionPool::set_up_tls);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
  } else if (!settings_.ca_bundle.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.ca_bundle.c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  }
}

std::unique_ptr<TransferLane> ConnectionPool::take(const std::string& url) {
  const std::string origin = origin_of(url);
  {
    std::lock_guard lock(mutex_);
    // The search runs newest first. With idle lanes [A to x, B to y, C to x], a request to x gets
    // C, which is erased through the reverse iterator's base.
    for (auto lane = idle_.rbegin(); lane != idle_.rend(); ++lane) {
      if ((*lane)->leads_to(origin)) {
        std::unique_ptr<TransferLane> found = std::move(*lane);
        idle_.erase(std::next(lane).base());
        return found;
      }
    }
    // When no idle lane leads to the origin, the lane idled most recently is reused rather than
    // making a new one.
    if (!idle_.empty()) {
      std::unique_ptr<TransferLane> last = std::move(idle_.back());
      idle_.pop_back();
      return last;
    }
  }
  auto lane = std::make_unique<TransferLane>();
  return lane->usable() ? std::move(lane) : nullptr;
}

void ConnectionPool::give_back(std::unique_ptr<TransferLane> lane) {
  std::unique_ptr<TransferLane> oldest;
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(lane));
    // Past the cap, the oldest lane at the front moves into oldest, which is destroyed when the
    // function returns, after the lock is released.
    if (idle_.size() > kMaxIdleLanes) {
      oldest = std::move(idle_.front());
      idle_.erase(idle_.begin());
    }
  }
  // Its connections close outside the lock.
}

std::string ConnectionPool::trust_problem() {
  return openssl_ ? trusted_.problem() : std::string();
}

}  // namespace pelmora
