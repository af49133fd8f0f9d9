// The program's HTTP and HTTPS client: one libcurl transfer handle with its own
// cookie store, used for one request after another by one worker. It fetches a page
// into memory, streams a body into an open file, or asks for a length with HEAD.
// TLS peers are always verified, only http and https are fetched (also on
// redirects), and abort() ends a transfer at once from any thread. The client takes
// its proxy, trusted CAs and pinned addresses from the network settings it is given
// and reads nothing else: no environment, no process-wide state.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <curl/curl.h>

#include "net/network_settings.h"

namespace pelmora {

// A failed request. what() is a message for the user: the status line of an error
// response ("HTTP/1.1 404 Not Found"), libcurl's description of a network or TLS
// failure, or our own text (body too large, aborted, file not writable).
class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HttpClient {
 public:
  // Limits of page and HEAD requests. Streams use the connect limit too but have no
  // stall limit: Stop ends a stalled download.
  static constexpr long kConnectTimeoutSeconds = 30;
  static constexpr long kStallTimeoutSeconds = 60;
  static constexpr std::size_t kMaxPageBytes = 32u * 1024u * 1024u;
  static constexpr long kMaxRedirects = 15;

  // Called with every redirect destination as an absolute address, in order.
  using RedirectHandler = std::function<void(const std::string& destination)>;
  // Called once the headers of the final response arrived, before its body, with
  // the length its Content-Length header announces, or -1 when it has none.
  using WorkBeginHandler = std::function<void(std::int64_t announced)>;
  // Called after each received block of the final body with the bytes received so
  // far for that body.
  using WorkHandler = std::function<void(std::int64_t received)>;

  explicit HttpClient(const NetworkSettings& settings);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void set_user_agent(const std::string& user_agent);
  // Sent as "Referer"; empty sends none.
  void set_referer(const std::string& referer);
  void on_redirect(RedirectHandler handler);
  void on_work_begin(WorkBeginHandler handler);
  void on_work(WorkHandler handler);

  // GETs a page and returns its text, converted to UTF-8 from the charset that the
  // response declares (kept as received when it declares none). Fails above
  // kMaxPageBytes.
  std::string get(const std::string& url);
  // GETs a body and writes it to the open descriptor as it arrives, in large writes.
  // The descriptor stays open; what was written before a failure stays written.
  void get_to_fd(const std::string& url, int fd);
  // Sends HEAD, following redirects, and returns the final response's
  // Content-Length, or -1 when it carries none. No body is transferred.
  std::int64_t head(const std::string& url);

  // Ends the running request at once, and every later one before it starts, with an
  // HttpError. Safe from any thread while the client exists.
  void abort();
  bool aborted() const { return aborted_.load(std::memory_order_acquire); }

 private:
  struct Transfer;
  enum class Mode { kPage, kStream, kHead };

  void use_proxy(const ProxySettings& proxy);
  void perform(const std::string& url, Mode mode, Transfer& transfer);
  static std::size_t header_callback(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t write_callback(char* data, std::size_t size, std::size_t count, void* user);

  struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
  };
  struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };
  struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };

  std::unique_ptr<CURL, EasyDeleter> easy_;
  std::unique_ptr<CURLM, MultiDeleter> multi_;
  std::unique_ptr<curl_slist, ListDeleter> resolve_;
  RedirectHandler on_redirect_;
  WorkBeginHandler on_work_begin_;
  WorkHandler on_work_;
  // Why every request fails before it starts: a proxy was asked for whose server or
  // port is not usable. Empty when requests may run.
  std::string proxy_problem_;
  std::atomic<bool> aborted_{false};
  char error_buffer_[256] = {};
};

}  // namespace pelmora
