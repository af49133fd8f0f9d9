/*
 * Runs a local test site: one plain HTTP server, one HTTPS server using the CA-signed certificate
 * and one using the rogue certificate, each on its own loopback port and listening thread. All
 * three share one table of scripted replies keyed by path, a log of every request and a count of
 * stalls the client abandoned, all guarded by mutex_. A path with no script is answered with 404.
 * Otherwise the Reply fields choose between a plain body, a delay, generated bytes, chunked
 * transfer, a stall that never sends, and a connection that ends after a set byte count. The
 * constructor also points clients at the site through environment variables.
 */
#include "test_site.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>

#include "test_certificates.h"

namespace pelmora::testing {
namespace {

// Each call of a content provider writes at most this many bytes.
constexpr std::size_t kBlockBytes = 64 * 1024;
// How often a stalled reply looks whether its client is still there.
constexpr auto kStallCheck = std::chrono::milliseconds(20);

// Fills out with the reply's body bytes from offset on.
void fill(const Reply& reply, std::int64_t offset, std::size_t count, std::string& out) {
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t at = offset + static_cast<std::int64_t>(i);
    // A non-negative generated_size selects computed bytes; otherwise the bytes come from body,
    // which the caller's limit keeps within range.
    out[i] = reply.generated_size >= 0 ? TestSite::generated_byte(at)
                                       : reply.body[static_cast<std::size_t>(at)];
  }
}

}  // namespace

struct TestSite::Server {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
};

Reply redirect_to(const std::string& location, int status) {
  Reply reply;
  reply.status = status;
  reply.headers.emplace_back("Location", location);
  return reply;
}

Reply html(const std::string& body) {
  Reply reply;
  reply.body = body;
  return reply;
}

// Ports are bound before any thread starts, so the port numbers, and with them the URLs, are known
// once the constructor returns.
TestSite::TestSite()
    : http_(std::make_unique<Server>()),
      https_(std::make_unique<Server>()),
      rogue_(std::make_unique<Server>()) {
  const TestCertificates& certificates = test_certificates();
  http_->server = std::make_unique<httplib::Server>();
  https_->server =
      std::make_unique<httplib::SSLServer>(certificates.server, certificates.server_key);
  rogue_->server = std::make_unique<httplib::SSLServer>(certificates.rogue, certificates.rogue_key);
  serve(*http_, "http");
  serve(*https_, "https");
  serve(*rogue_, "https");
  http_port_ = http_->server->bind_to_any_port("127.0.0.1");
  https_port_ = https_->server->bind_to_any_port("127.0.0.1");
  rogue_port_ = rogue_->server->bind_to_any_port("127.0.0.1");
  for (Server* server : {http_.get(), https_.get(), rogue_.get()}) {
    httplib::Server* raw = server->server.get();
    server->thread = std::thread([raw] { raw->listen_after_bind(); });
  }
  // stop() only reaches a server that is already listening.
  for (Server* server : {http_.get(), https_.get(), rogue_.get()}) {
    // Waits until every server is listening, so the first request of a test cannot arrive before
    // it.
    while (!server->server->is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  point_clients_at(*this);
}

TestSite::~TestSite() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopping_changed_.notify_all();
  for (Server* server : {http_.get(), https_.get(), rogue_.get()}) {
    server->server->stop();
    server->thread.join();
  }
}

// Replaces any earlier script for the same path; each request copies the reply, so a change
// affects only later requests.
void TestSite::on(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

std::vector<RecordedRequest> TestSite::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> TestSite::requests_for(const std::string& path) const {
  std::vector<RecordedRequest> found;
  // Filters a copy of the log, so the lock is not held while matching.
  for (RecordedRequest& request : requests()) {
    if (request.path == path) {
      found.push_back(std::move(request));
    }
  }
  return found;
}

int TestSite::stalls_closed_by_client(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = stalls_closed_.find(path);
  // A path whose stalls no client has abandoned yields 0.
  return found != stalls_closed_.end() ? found->second : 0;
}

std::string TestSite::http_url(const std::string& host, const std::string& path) const {
  return "http://" + host + ":" + std::to_string(http_port_) + path;
}

std::string TestSite::https_url(const std::string& host, const std::string& path) const {
  return "https://" + host + ":" + std::to_string(https_port_) + path;
}

std::string TestSite::rogue_url(const std::string& host, const std::string& path) const {
  return "https://" + host + ":" + std::to_string(rogue_port_) + path;
}

std::string TestSite::resolve_entries() const {
  std::string entries;
  for (const std::string& host : pelmora_host_names()) {
    for (const int port : {http_port_, https_port_, rogue_port_}) {
      if (!entries.empty()) {
        entries += ',';
      }
      entries += host + ":" + std::to_string(port) + ":127.0.0.1";
    }
  }
  return entries;
}

char TestSite::generated_byte(std::int64_t index) {
  // For example, index 2 gives (262 + 0) & 0xFF = 6; from index 65536 on, the added term shifts
  // the pattern by one per 64 KiB block.
  return static_cast<char>((index * 131 + index / 65536) & 0xFF);
}

std::string TestSite::generated_body(std::int64_t size) {
  std::string body(static_cast<std::size_t>(size), '\0');
  for (std::int64_t i = 0; i < size; ++i) {
    body[static_cast<std::size_t>(i)] = generated_byte(i);
  }
  return body;
}

bool TestSite::wait_or_stop(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // True when the whole delay passed without a stop; false at once when stopping_ is already set
  // or becomes set while waiting.
  return !stopping_changed_.wait_for(lock, delay, [this] { return stopping_; });
}

void TestSite::serve(Server& server, const std::string& scheme) {
  server.server->set_keep_alive_timeout(1);
  // Every request is answered here and never reaches routing, so no route handlers are needed.
  server.server->set_pre_routing_handler([this, scheme](const httplib::Request& request,
                                                        httplib::Response& response) {
    // Both the full target, including any query, and the bare path are logged; only the path is
    // used to look up the script.
    RecordedRequest recorded{scheme,
                             request.method,
                             request.get_header_value("Host"),
                             request.target,
                             request.path,
                             request.get_header_value("User-Agent"),
                             request.get_header_value("Referer"),
                             request.get_header_value("Cookie"),
                             request.get_header_value("Proxy-Authorization")};
    Reply reply;
    bool scripted = false;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(recorded));
      const auto found = replies_.find(request.path);
      if (found != replies_.end()) {
        reply = found->second;
        scripted = true;
      }
    }
    if (!scripted) {
      response.status = 404;
      response.set_content("Not Found", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    // When the site stops during the delay, the reply is cut short with 503 and nothing scripted
    // is sent.
    if (reply.delay.count() > 0 && !wait_or_stop(reply.delay)) {
      response.status = 503;
      return httplib::Server::HandlerResponse::Handled;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
      response.set_header(name, value);
    }
    // A plain body is sent in one piece only when none of the streaming options is set.
    const bool provided =
        reply.generated_size >= 0 || reply.chunked || reply.stall || reply.reset_after >= 0;
    if (!provided) {
      response.set_content(reply.body, reply.content_type.c_str());
      return httplib::Server::HandlerResponse::Handled;
    }
    const std::int64_t total = reply.generated_size >= 0
                                   ? reply.generated_size
                                   : static_cast<std::int64_t>(reply.body.size());
    // Sends the next block; false ends the connection (a stall ends when the site
    // stops or the client leaves, a reset at its byte count).
    auto send = [this, reply, total, path = request.path](std::size_t offset,
                                                          httplib::DataSink& sink) {
      if (reply.stall) {
        // A stall sends nothing and checks every 20 ms; it is counted when the client has gone,
        // and otherwise ends when the site stops.
        while (wait_or_stop(kStallCheck)) {
          if (!sink.is_writable()) {
            std::lock_guard lock(mutex_);
            ++stalls_closed_[path];
            return false;
          }
        }
        return false;
      }
      const auto at = static_cast<std::int64_t>(offset);
      // For example, with a 100000-byte body and reset_after 70000, the first call sends 65536
      // bytes and the next sends 4464. At offset 70000 the call returns false before the total is
      // reached, which drops the connection.
      const std::int64_t limit =
          reply.reset_after >= 0 ? std::min(total, reply.reset_after) : total;
      if (at >= limit) {
        if (at < total) {
          return false;
        }
        sink.done();
        return true;
      }
      std::string block;
      fill(reply, at, std::min<std::size_t>(kBlockBytes, static_cast<std::size_t>(limit - at)),
           block);
      return sink.write(block.data(), block.size());
    };
    if (reply.chunked) {
      // A chunked reply announces no length; the other branch announces the full total even when a
      // reset will cut the body short.
      response.set_chunked_content_provider(reply.content_type, send);
    } else {
      response.set_content_provider(static_cast<std::size_t>(total), reply.content_type,
                                    [send](std::size_t offset, std::size_t,
                                           httplib::DataSink& sink) { return send(offset, sink); });
    }
    return httplib::Server::HandlerResponse::Handled;
  });
}

void point_clients_at(const TestSite& site) {
  // Both variables are overwritten, so the site constructed last decides where clients go.
  setenv("PELMORA_RESOLVE", site.resolve_entries().c_str(), 1);
  setenv("PELMORA_CA_BUNDLE", test_certificates().ca_pem_path.c_str(), 1);
}

}  // namespace pelmora::testing
