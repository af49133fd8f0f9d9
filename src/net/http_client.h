// The program's HTTP and HTTPS client: one libcurl transfer handle with its own
// cookie store, used for one request after another by one worker. It fetches a page
// into memory, streams a body into an open file (from a byte offset when asked), or
// asks for a length with HEAD. TLS peers are always verified, only http and https
// are fetched, a redirect never leaves https for http, only a 2xx answer is taken
// (an error or a redirect that leads nowhere fails the request), a value with control
// characters never goes into a request, and abort() ends a transfer
// at once from any thread. A transfer that moves fewer than kStallBytes in any
// window of the stall time fails. HTTPS speaks HTTP/2 when the server offers it,
// HTTP/1.1 otherwise. The client takes its proxy, stall time, trusted CAs and pinned
// addresses from the network settings it is given and reads nothing else: no
// environment, no process-wide state. Its requests ride the kept connections of the
// connection pool it is given and leave theirs there for the next request.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "net/connection_pool.h"
#include "net/rate_budget.h"
#include "net/response_head.h"
#include "net/socket_loop.h"
#include "net/stream_budget.h"
#include "util/network_settings.h"
#include "util/reason_text.h"

namespace pelmora {

// What kind of failure ended a request, for callers that try again after some.
enum class HttpFailure {
  kNetwork,      // name lookup, TLS, protocol and every other failure
  kConnect,      // no connection: refused, or the connect time-out passed
  kClosedEarly,  // the connection was reset or closed before the response was whole
  kStalled,      // fewer than kStallBytes in a window of the stall time
  kStatus,       // the server answered with an error status or a redirect that leads nowhere
  kWrite,        // the body could not be written to the file
  // the client or its caller refused the response (a downgrade, a location or a
  // validator with control characters, a web page)
  kRefused,
  kAborted,  // abort() ended it
};

struct HttpFailureDetails {
  HttpFailure kind = HttpFailure::kNetwork;
  long status = 0;                // the error status for kStatus
  std::int64_t retry_after = -1;  // seconds the error response's Retry-After asks for
  std::int64_t range_total = -1;  // the total of a 416 answer's Content-Range
  int error_number = 0;           // errno of a failed write
};

// A failed request. what() is a short text for the user: "HTTP 404 Not Found",
// "stalled for 30 s", libcurl's description of a network or TLS failure, or our own
// text (body too large, aborted, file not writable, a refused redirect).
class HttpError : public std::runtime_error {
 public:
  explicit HttpError(const ReasonText& reason, HttpFailureDetails details = {})
      : std::runtime_error(reason.english()), reason_(reason), details_(details) {}
  // What went wrong, for the front ends to word; what() gives the English.
  const ReasonText& reason() const { return reason_; }
  const HttpFailureDetails& details() const { return details_; }
  HttpFailure kind() const { return details_.kind; }

 private:
  ReasonText reason_;
  HttpFailureDetails details_;
};

// A stream request for the rest of a file: the bytes from `from` on, sent with
// If-Range so that a server whose file changed answers with the whole new one. A
// piece of a file asks for the bytes from `from` to `to` (or to the end when `to` is
// -1), with a Range header also from byte 0.
struct RangeRequest {
  std::int64_t from = 0;  // 0 asks for the whole body, unless `piece`
  std::string if_range;   // the validator of the part already held
  std::int64_t to = -1;   // the last byte a piece asks for; -1 to the end
  bool piece = false;     // always send a Range header
};

// True when going from the address `from` to the address `to` leaves https for
// anything else, which would let anyone on the way serve what follows.
bool leaves_https(std::string_view from, std::string_view to);

class HttpClient {
 public:
  static constexpr long kConnectTimeoutSeconds = 30;
  // A transfer that moves fewer bytes than this in a window of the stall time fails.
  // Time that the speed limit held a stream back is not counted.
  static constexpr std::int64_t kStallBytes = 1024;
  static constexpr std::size_t kMaxPageBytes = std::size_t{32} * 1024 * 1024;
  static constexpr long kMaxRedirects = 15;

  // Called with every redirect destination as an absolute address, in order.
  using RedirectHandler = std::function<void(const std::string& destination)>;
  // Called once the headers of the final response arrived, before its body. A text
  // that is not empty refuses the response: the request fails with it (kRefused).
  using ResponseHandler = std::function<ReasonText(const ResponseHead& head)>;
  // Called after each received block of the final body with the bytes received so
  // far for that body.
  using WorkHandler = std::function<void(std::int64_t received)>;
  // Called every time the transfer's loop wakes, data or not (at least every 200 ms),
  // so a display can see a transfer that moves nothing.
  using TickHandler = std::function<void()>;
  // Takes a block of a body that get_to_sink() receives and returns how many of its
  // bytes it kept. Fewer than the block ends the transfer as complete: the caller
  // wants no more of this body. A failed write sets `error` to its errno.
  using BodySink = std::function<std::size_t(const char* data, std::size_t size, int& error)>;

  // Streams of the client draw their buffers from the budgets, and its requests use
  // the connection pool. A client without budgets keeps its own, and so does a client
  // without a pool, or with a pool for other settings.
  explicit HttpClient(const NetworkSettings& settings,
                      std::shared_ptr<StreamBudgets> budgets = nullptr,
                      std::shared_ptr<ConnectionPool> connections = nullptr);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void set_user_agent(const std::string& user_agent);
  // Sent as "Referer"; empty sends none.
  void set_referer(const std::string& referer);
  // Streams of the client take their bytes from the budget's speed limit; a client
  // without one is not limited. Pages and HEAD requests never are.
  void draw_rate_from(std::shared_ptr<RateBudget> rates);

  void on_redirect(RedirectHandler handler);
  void on_response(ResponseHandler handler);
  void on_work(WorkHandler handler);
  void on_tick(TickHandler handler);

  // GETs a page and returns its text, converted to UTF-8 from the charset that the
  // response declares (kept as received when it declares none). The page may come
  // compressed with gzip or deflate. Fails above kMaxPageBytes.
  std::string get(const std::string& url);
  // GETs a body, or the part of it that the range asks for, and writes it to the
  // open descriptor at its current position as it arrives, in large writes. The
  // descriptor stays open; what was written before a failure stays written.
  void get_to_fd(const std::string& url, int fd, const RangeRequest& range = {});
  // GETs the range of a body as get_to_fd() does, handing each block to the sink,
  // which may end the transfer early. Returns true when the sink ended it, false when
  // the body ended.
  bool get_to_sink(const std::string& url, const RangeRequest& range, BodySink sink);
  // Sends HEAD, following redirects, and returns the final response's
  // Content-Length, or -1 when it carries none. No body is transferred.
  std::int64_t head(const std::string& url);

  // Ends the running request at once, and every later one before it starts, with an
  // HttpError. Safe from any thread while the client exists.
  void abort();
  bool aborted() const { return aborted_.load(std::memory_order_acquire); }
  // Aborts the client, as abort() does, when the token is tripped; at once when it
  // already was. Lasts as long as the client.
  void abort_when(std::stop_token stop);

 private:
  struct Transfer;
  enum class Mode { kPage, kStream, kHead };

  void use_proxy(const ProxySettings& proxy);
  // Sets up a stream request for the range: buffer size, no compression, the Range
  // and If-Range headers. `block` is the receive block of plain HTTP.
  void prepare_stream(const std::string& url, const RangeRequest& range, std::size_t block);
  void perform(const std::string& url, Mode mode, Transfer& transfer);
  static std::size_t header_callback(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t write_callback(char* data, std::size_t size, std::size_t count, void* user);

  struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
  };
  struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };

  // Declared before the handle, which uses the pool's shared data until it goes.
  std::shared_ptr<ConnectionPool> connections_;
  std::unique_ptr<CURL, EasyDeleter> easy_;
  std::shared_ptr<StreamBudgets> budgets_;
  std::shared_ptr<RateBudget> rates_;
  std::unique_ptr<curl_slist, ListDeleter> resolve_;
  std::unique_ptr<curl_slist, ListDeleter> request_headers_;
  RedirectHandler on_redirect_;
  ResponseHandler on_response_;
  WorkHandler on_work_;
  TickHandler on_tick_;
  int stall_seconds_ = NetworkSettings::kDefaultStallSeconds;
  // Why every request fails before it starts: a proxy was asked for whose server or
  // port is not usable. Empty when requests may run.
  std::string proxy_problem_;
  std::atomic<bool> aborted_{false};
  // The loop of the lane that the running request uses, for abort() to wake.
  std::mutex running_mutex_;
  SocketLoop* running_loop_ = nullptr;
  char error_buffer_[CURL_ERROR_SIZE] = {};
  struct Abort {
    HttpClient* client;
    void operator()() const { client->abort(); }
  };
  // Declared last, so it goes first: no stop can reach a client being taken apart.
  std::optional<std::stop_callback<Abort>> abort_on_stop_;
};

}  // namespace pelmora
