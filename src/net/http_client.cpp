#include "net/http_client.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>

#include "net/charset.h"
#include "net/rate_budget.h"
#include "net/stall_watch.h"
#include "net/stream_budget.h"
#include "net/stream_writer.h"
#include "net/tls_read_ahead.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

// libcurl reads up to this much from the network per block for pages and HEAD.
// Streams over plain HTTP read their part of the receive budget.
constexpr long kReceiveBufferBytes = 512L * 1024;
// Over TLS each read returns at most one record, 16 KiB, whatever the buffer.
constexpr long kTlsReceiveBufferBytes = 16L * 1024;
// The longest sleep of the transfer loop while nothing happens, so a stall is seen
// soon after its window has passed.
constexpr int kPollMilliseconds = 200;
constexpr char kAllowedProtocols[] = "http,https";
// Pages may come compressed; streams and HEAD never ask for it, so lengths and
// ranges count the file's own bytes.
constexpr char kPageEncodings[] = "gzip, deflate";
// The failure of a page larger than HttpClient::kMaxPageBytes.
constexpr char kPageTooLarge[] = PELMORA_TEXT("pelmora::Reasons", "The page is larger than 32 MiB");
constexpr char kAborted[] = "The request was aborted";
constexpr char kDowngrade[] =
    PELMORA_TEXT("pelmora::Reasons", "refused a redirect from https to http");
constexpr char kControlLocation[] =
    PELMORA_TEXT("pelmora::Reasons", "refused a redirect to an address with control characters");
constexpr char kControlValidator[] =
    PELMORA_TEXT("pelmora::Reasons", "refused to send a validator with control characters");

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// True for a status line: "HTTP/" in any case.
bool starts_with_http_version(std::string_view line) {
  constexpr std::string_view kPrefix = "http/";
  if (line.size() < kPrefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kPrefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != kPrefix[i]) {
      return false;
    }
  }
  return true;
}

// True when the address begins with the scheme (given in lower case) and a colon.
bool starts_with_scheme(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size() || url[scheme.size()] != ':') {
    return false;
  }
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
      return false;
    }
  }
  return true;
}

// The Location value made absolute against the address that answered with it.
std::string absolute_location(const std::string& base, const std::string& location) {
  CURLU* url = curl_url();
  if (url == nullptr) {
    return location;
  }
  std::string result = location;
  char* joined = nullptr;
  if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &joined, 0) == CURLUE_OK) {
    result = joined;
  }
  curl_free(joined);
  curl_url_cleanup(url);
  return result;
}

HttpFailure failure_of(CURLcode result) {
  switch (result) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::kConnect;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return HttpFailure::kClosedEarly;
    default:
      return HttpFailure::kNetwork;
  }
}

}  // namespace

bool leaves_https(std::string_view from, std::string_view to) {
  return starts_with_scheme(from, "https") && !starts_with_scheme(to, "https");
}

// The state of one request: the response whose headers are being read, and where
// the final body goes.
struct HttpClient::Transfer {
  HttpClient* client = nullptr;
  Mode mode = Mode::kPage;
  StreamWriter* writer = nullptr;  // where a stream's body goes
  BodySink* sink = nullptr;        // or where it goes block by block
  bool sink_ended = false;         // the sink wanted no more of the body
  RateShare* rate = nullptr;       // a stream's place at the speed limit
  std::string body;

  ResponseHead head;
  bool final_response = false;
  std::int64_t received = 0;  // bytes of the final body
  std::int64_t moved = 0;     // bytes of every header and body, for the stall rule
  ReasonText failure;
  HttpFailureDetails failure_details;

  void fail(ReasonText message, HttpFailureDetails details) {
    failure = std::move(message);
    failure_details = details;
  }
  void fail_with_status() {
    fail(status_text(head.status),
         {HttpFailure::kStatus, head.status, head.retry_after, head.content_range.total, 0});
  }

  bool write_failed(int error) {
    if (error == 0) {
      return false;
    }
    fail({PELMORA_TEXT("pelmora::Reasons", "could not write the file: %1"), {std::strerror(error)}},
         {HttpFailure::kWrite, 0, -1, -1, error});
    return true;
  }
};

HttpClient::HttpClient(const NetworkSettings& settings, std::shared_ptr<StreamBudgets> budgets,
                       std::shared_ptr<ConnectionPool> connections)
    : budgets_(budgets ? std::move(budgets) : std::make_shared<StreamBudgets>()),
      stall_seconds_(settings.stall_seconds) {
  global_init();
  connections_ = connections && connections->serves(settings)
                     ? std::move(connections)
                     : std::make_shared<ConnectionPool>(settings);
  easy_.reset(curl_easy_init());
  if (!easy_) {
    throw HttpError("Could not create an HTTP client");
  }
  CURL* easy = easy_.get();
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer_);
  // An empty cookie file turns on this handle's own cookie store, which lives as long
  // as the client and is shared with no other.
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // A page must never make us read a local file or speak another protocol.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::header_callback);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::write_callback);
  // Shared TLS sessions and name lookups, and the pool's trusted CAs.
  connections_->attach(easy);
  for (const std::string& entry : settings.resolve) {
    // The list is handed to libcurl to grow; it comes back as the new head, or the old
    // list stays as it was when libcurl is out of memory.
    curl_slist* const list = resolve_.release();
    curl_slist* const grown = curl_slist_append(list, entry.c_str());
    resolve_.reset(grown != nullptr ? grown : list);
    if (grown == nullptr) {
      throw HttpError("Could not create an HTTP client");
    }
  }
  if (resolve_) {
    curl_easy_setopt(easy, CURLOPT_RESOLVE, resolve_.get());
  }
  use_proxy(settings.proxy);
}

HttpClient::~HttpClient() = default;

void HttpClient::set_user_agent(const std::string& user_agent) {
  curl_easy_setopt(easy_.get(), CURLOPT_USERAGENT, user_agent.c_str());
}

void HttpClient::set_referer(const std::string& referer) {
  // An address with a control character in it would put its own lines into the
  // request; it is not sent.
  const bool usable = !referer.empty() && !has_control_characters(referer);
  curl_easy_setopt(easy_.get(), CURLOPT_REFERER, usable ? referer.c_str() : nullptr);
}

void HttpClient::draw_rate_from(std::shared_ptr<RateBudget> rates) {
  rates_ = std::move(rates);
}

void HttpClient::use_proxy(const ProxySettings& proxy) {
  CURL* easy = easy_.get();
  if (!proxy.enabled) {
    // Direct, whatever proxy the environment names: the settings say where requests go.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    return;
  }
  const std::string server(trim_controls_view(proxy.server));
  const std::int64_t port = parse_length(trim_controls_view(proxy.port));
  if (server.empty()) {
    proxy_problem_ = "no proxy server is set";
    return;
  }
  if (port < 1 || port > 65535) {
    proxy_problem_ = "the proxy port is not a number from 1 to 65535";
    return;
  }
  curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  curl_easy_setopt(easy, CURLOPT_PROXY, server.c_str());
  curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(port));
  // Without this, libcurl would send the hosts that the environment's no_proxy names
  // past the proxy; a request asked to go through the proxy never goes direct.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
  if (!proxy.username.empty()) {
    curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxy.username.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<unsigned long>(CURLAUTH_ANY));
  }
}

void HttpClient::on_redirect(RedirectHandler handler) {
  on_redirect_ = std::move(handler);
}
void HttpClient::on_response(ResponseHandler handler) {
  on_response_ = std::move(handler);
}
void HttpClient::on_work(WorkHandler handler) {
  on_work_ = std::move(handler);
}
void HttpClient::on_tick(TickHandler handler) {
  on_tick_ = std::move(handler);
}

std::string HttpClient::get(const std::string& url) {
  Transfer transfer;
  curl_easy_setopt(easy_.get(), CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(easy_.get(), CURLOPT_ACCEPT_ENCODING, kPageEncodings);
  curl_easy_setopt(easy_.get(), CURLOPT_RANGE, nullptr);
  curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, nullptr);
  perform(url, Mode::kPage, transfer);
  return to_utf8(transfer.body, transfer.head.content_type);
}

void HttpClient::prepare_stream(const std::string& url, const RangeRequest& range,
                                std::size_t block) {
  CURL* easy = easy_.get();
  // A redirect may lead from one scheme to the other; the first address decides.
  const std::size_t bytes = starts_with_scheme(url, "https") ? kTlsReceiveBufferBytes : block;
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE,
                   static_cast<long>(rates_ ? rates_->block_bytes(bytes) : bytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, nullptr);
  const bool ranged = range.from > 0 || range.piece;
  std::string span = std::to_string(range.from) + "-";
  if (range.to >= 0) {
    span += std::to_string(range.to);
  }
  curl_easy_setopt(easy, CURLOPT_RANGE, ranged ? span.c_str() : nullptr);
  request_headers_.reset();
  if (has_control_characters(range.if_range)) {
    throw HttpError(kControlValidator, {HttpFailure::kRefused});
  }
  if (ranged && !range.if_range.empty()) {
    const std::string header = "If-Range: " + range.if_range;
    request_headers_.reset(curl_slist_append(nullptr, header.c_str()));
    if (!request_headers_) {
      throw HttpError("Could not create an HTTP request");
    }
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request_headers_.get());
}

void HttpClient::get_to_fd(const std::string& url, int fd, const RangeRequest& range) {
  const StreamBudget budget(*budgets_);
  StreamWriter writer(fd, budget);
  RateShare rate(rates_.get());
  Transfer transfer;
  transfer.writer = &writer;
  transfer.rate = &rate;
  prepare_stream(url, range, budget.receive_bytes());
  perform(url, Mode::kStream, transfer);
}

bool HttpClient::get_to_sink(const std::string& url, const RangeRequest& range, BodySink sink) {
  const StreamBudget budget(*budgets_);
  RateShare rate(rates_.get());
  Transfer transfer;
  transfer.sink = &sink;
  transfer.rate = &rate;
  prepare_stream(url, range, budget.receive_bytes());
  perform(url, Mode::kStream, transfer);
  return transfer.sink_ended;
}

std::int64_t HttpClient::head(const std::string& url) {
  Transfer transfer;
  curl_easy_setopt(easy_.get(), CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(easy_.get(), CURLOPT_ACCEPT_ENCODING, nullptr);
  curl_easy_setopt(easy_.get(), CURLOPT_RANGE, nullptr);
  curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, nullptr);
  perform(url, Mode::kHead, transfer);
  return transfer.head.content_length;
}

void HttpClient::abort() {
  aborted_.store(true, std::memory_order_release);
  std::lock_guard lock(running_mutex_);
  if (running_loop_ != nullptr) {
    running_loop_->wake();
  }
}

void HttpClient::abort_when(std::stop_token stop) {
  abort_on_stop_.emplace(std::move(stop), Abort{this});
}

void HttpClient::perform(const std::string& url, Mode mode, Transfer& transfer) {
  if (aborted()) {
    throw HttpError(kAborted, {HttpFailure::kAborted});
  }
  if (!proxy_problem_.empty()) {
    throw HttpError(proxy_problem_);
  }
  transfer.client = this;
  transfer.mode = mode;
  CURL* easy = easy_.get();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  if (mode == Mode::kHead) {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  error_buffer_[0] = '\0';

  // The lane goes back to the pool only at the end of a request that succeeded; on
  // every other way out it closes its connections as it goes.
  std::unique_ptr<TransferLane> lane = connections_->take(url);
  if (!lane) {
    throw HttpError("Could not create an HTTP client");
  }
  SocketLoop& loop = lane->loop();
  {
    // From here on an abort wakes this loop; one that came before is seen below.
    std::lock_guard lock(running_mutex_);
    running_loop_ = &loop;
  }
  CURLM* multi = lane->multi();
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  bool done = false;
  bool stalled = false;
  StallWatch watch(std::chrono::seconds(stall_seconds_), kStallBytes, StallWatch::Clock::now());
  // The bytes moved when libcurl was handed the socket in the step before, for input
  // that TLS held. A hand-over that moved nothing (a partial record there needs the
  // socket) is followed by a wait on the socket before the next one.
  std::int64_t moved_at_hand_over = -1;
  while (!done) {
    const bool input_waiting = transfer.moved != moved_at_hand_over && tls_input_waiting(easy);
    moved_at_hand_over = input_waiting ? transfer.moved : -1;
    const auto longest = std::chrono::milliseconds(kPollMilliseconds);
    const auto wait = transfer.rate != nullptr ? transfer.rate->wait(longest) : longest;
    if (!loop.step(input_waiting, wait)) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        result = message->data.result;
        done = true;
      }
    }
    if (done || aborted()) {
      break;
    }
    if (on_tick_) {
      on_tick_();
    }
    auto now = StallWatch::Clock::now();
    if (transfer.rate != nullptr) {
      if (transfer.rate->resume(now)) {
        curl_easy_pause(easy, CURLPAUSE_CONT);
      }
      // The stall rule counts only the time the speed limit let the transfer move.
      now -= transfer.rate->held(now);
    }
    watch.note(transfer.moved, now);
    if (watch.stalled(now)) {
      stalled = true;
      break;
    }
  }
  curl_multi_remove_handle(multi, easy);
  {
    std::lock_guard lock(running_mutex_);
    running_loop_ = nullptr;
  }
  lane->note_origin(origin_of(url));
  char* effective = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
      effective != nullptr) {
    lane->note_origin(origin_of(effective));
  }

  if (transfer.writer != nullptr && transfer.failure.empty()) {
    transfer.write_failed(transfer.writer->flush());
  }
  if (aborted()) {
    throw HttpError(kAborted, {HttpFailure::kAborted});
  }
  if (transfer.sink_ended && transfer.failure.empty() && !stalled) {
    // The rest of the body was not read, so its connection is not kept.
    return;
  }
  if (stalled) {
    throw HttpError(ReasonText(PELMORA_TEXT("pelmora::Reasons", "stalled for %1 s"),
                               {std::to_string(stall_seconds_)}),
                    {HttpFailure::kStalled});
  }
  if (!transfer.failure.empty()) {
    throw HttpError(transfer.failure, transfer.failure_details);
  }
  if (result == CURLE_SSL_CACERT_BADFILE) {
    if (std::string problem = connections_->trust_problem(); !problem.empty()) {
      throw HttpError(problem);
    }
  }
  if (result != CURLE_OK) {
    throw HttpError(error_buffer_[0] != '\0' ? error_buffer_ : curl_easy_strerror(result),
                    {failure_of(result)});
  }
  // The last response is the answer: an error, or a redirect that was not followed,
  // is no answer with content.
  if (transfer.head.status < 200 || transfer.head.status >= 300) {
    transfer.fail_with_status();
    throw HttpError(transfer.failure, transfer.failure_details);
  }
  connections_->give_back(std::move(lane));
}

std::size_t HttpClient::header_callback(char* data, std::size_t size, std::size_t count,
                                        void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  transfer.moved += static_cast<std::int64_t>(bytes);
  const std::string_view line = trim_controls_view(std::string_view(data, bytes));

  if (starts_with_http_version(line)) {
    // A new response starts: a redirect hop, an interim 1xx, or the final one.
    transfer.head = ResponseHead{};
    const std::size_t space = line.find(' ');
    if (space != std::string_view::npos) {
      transfer.head.status = static_cast<long>(parse_length(line.substr(space + 1, 3)));
    }
    return bytes;
  }
  if (!line.empty()) {
    transfer.head.read_header(line, std::time(nullptr));
    return bytes;
  }

  const long status = transfer.head.status;
  HttpClient& client = *transfer.client;
  if (status >= 100 && status < 200) {
    return bytes;
  }
  if (status >= 300 && status < 400 && status != 304 && !transfer.head.location.empty()) {
    if (has_control_characters(transfer.head.location)) {
      transfer.fail(kControlLocation, {HttpFailure::kRefused});
      return 0;
    }
    char* effective = nullptr;
    curl_easy_getinfo(client.easy_.get(), CURLINFO_EFFECTIVE_URL, &effective);
    const std::string from = effective != nullptr ? effective : "";
    const std::string destination = absolute_location(from, transfer.head.location);
    if (leaves_https(from, destination)) {
      transfer.fail(kDowngrade, {HttpFailure::kRefused});
      return 0;
    }
    if (client.on_redirect_) {
      client.on_redirect_(destination);
    }
    return bytes;
  }
  if (status == 401 || status == 407) {
    // libcurl may answer an authentication challenge with a second request; when it
    // does not, the transfer ends with this response and fails afterwards.
    return bytes;
  }
  // An error, or a redirect status that leads nowhere (304 Not Modified, a 300 without
  // a location), carries nothing that was asked for; its body is never taken.
  if (status < 200 || status >= 300) {
    transfer.fail_with_status();
    return 0;
  }
  transfer.final_response = true;
  if (transfer.mode == Mode::kHead) {
    return bytes;
  }
  if (transfer.mode == Mode::kPage &&
      transfer.head.content_length > static_cast<std::int64_t>(kMaxPageBytes)) {
    transfer.fail(kPageTooLarge, {HttpFailure::kRefused});
    return 0;
  }
  if (client.on_response_) {
    ReasonText refusal = client.on_response_(transfer.head);
    if (!refusal.empty()) {
      transfer.fail(std::move(refusal), {HttpFailure::kRefused});
      return 0;
    }
  }
  return bytes;
}

std::size_t HttpClient::write_callback(char* data, std::size_t size, std::size_t count,
                                       void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  HttpClient& client = *transfer.client;
  if (client.aborted()) {
    return CURL_WRITEFUNC_ERROR;
  }
  // libcurl keeps a paused block and hands it over again when the transfer resumes.
  if (transfer.final_response && transfer.rate != nullptr && !transfer.rate->take(bytes)) {
    return CURL_WRITEFUNC_PAUSE;
  }
  transfer.moved += static_cast<std::int64_t>(bytes);
  if (!transfer.final_response) {
    return bytes;
  }
  if (transfer.mode == Mode::kPage) {
    if (transfer.body.size() + bytes > kMaxPageBytes) {
      transfer.fail(kPageTooLarge, {HttpFailure::kRefused});
      return CURL_WRITEFUNC_ERROR;
    }
    transfer.body.append(data, bytes);
  } else if (transfer.sink != nullptr) {
    int error = 0;
    const std::size_t kept = (*transfer.sink)(data, bytes, error);
    if (transfer.write_failed(error)) {
      return CURL_WRITEFUNC_ERROR;
    }
    transfer.received += static_cast<std::int64_t>(kept);
    if (client.on_work_) {
      client.on_work_(transfer.received);
    }
    if (kept < bytes) {
      transfer.sink_ended = true;
      return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
  } else if (transfer.write_failed(transfer.writer->add(data, bytes))) {
    return CURL_WRITEFUNC_ERROR;
  }
  transfer.received += static_cast<std::int64_t>(bytes);
  if (client.on_work_) {
    client.on_work_(transfer.received);
  }
  return bytes;
}

}  // namespace pelmora
