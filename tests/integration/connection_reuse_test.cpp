// The clients of one factory ride kept connections: the site tells by the client's
// port which connection carried each request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "net/http_client.h"
#include "net/http_client_factory.h"
#include "test_site.h"

namespace pelmora {
namespace {

using ::testing::HasSubstr;
using testing::Reply;
using testing::TestSite;

constexpr auto kDeadline = std::chrono::seconds(10);

// A temporary file, open for writing, removed at the end of the test.
class TempFile {
 public:
  TempFile() {
    char name[] = "/tmp/pelmora-reuse-XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
  }
  ~TempFile() {
    close(fd_);
    unlink(path_.c_str());
  }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Runs the request on a thread of its own, as each grab and download does, and
// waits for it with a deadline.
void on_worker(const std::function<void()>& request) {
  auto done = std::async(std::launch::async, request);
  ASSERT_EQ(done.wait_for(kDeadline), std::future_status::ready);
  done.get();
}

std::string failure_of(const std::function<void()>& request) {
  try {
    request();
  } catch (const HttpError& error) {
    return error.what();
  }
  return "(no failure)";
}

// The client port of the last request for the path.
int port_of_last(const TestSite& site, const std::string& path) {
  const auto requests = site.requests_for(path);
  return requests.empty() ? 0 : requests.back().client_port;
}

class ConnectionReuseTest : public ::testing::Test {
 protected:
  TestSite site;
};

TEST_F(ConnectionReuseTest, TenVideosOnOneSiteRideAFewKeptConnections) {
  constexpr int kVideos = 10;
  constexpr std::int64_t kStreamBytes = 200000;
  for (int i = 0; i < kVideos; ++i) {
    site.on("/video/" + std::to_string(i), testing::html("<html>video</html>"));
    Reply stream;
    stream.generated_size = kStreamBytes;
    site.on("/stream/" + std::to_string(i), stream);
  }
  for (const std::string scheme : {"http", "https"}) {
    SCOPED_TRACE(scheme);
    auto url = [&](const std::string& host, const std::string& path) {
      return scheme == "https" ? site.https_url(host, path) : site.http_url(host, path);
    };
    const std::shared_ptr<HttpClientFactory> clients = site.clients();
    for (int i = 0; i < kVideos; ++i) {
      const std::string n = std::to_string(i);
      on_worker([&] {
        clients->make({}, RequestRole::kPage)->get(url("www.pelmora.com", "/video/" + n));
      });
      on_worker([&] {
        EXPECT_EQ(
            clients->make({}, RequestRole::kPage)->head(url("cdn.pelmora.com", "/stream/" + n)),
            kStreamBytes);
      });
      on_worker([&] {
        TempFile file;
        clients->make({}, RequestRole::kStream)
            ->get_to_fd(url("cdn.pelmora.com", "/stream/" + n), file.fd());
      });
    }
    // One connection to the page's host and one to the stream's; a few more only when
    // the site closed an idle one.
    EXPECT_LE(site.connections(scheme), 4u) << "for " << 3 * kVideos << " requests";
  }
  // HTTPS offers HTTP/2 first and settles for HTTP/1.1 with a site that speaks only it.
  const auto offers = site.offered_protocols();
  ASSERT_FALSE(offers.empty());
  EXPECT_EQ(offers.front(), "h2,http/1.1");
}

TEST_F(ConnectionReuseTest, AConnectionThatFailedIsNotUsedAgain) {
  site.on("/ok", testing::html("ok"));
  Reply reset;
  reset.generated_size = 1000000;
  reset.reset_after = 300000;
  Reply stalled;
  stalled.generated_size = 1000000;
  stalled.stall_after = 100000;
  site.on("/reset", reset);
  site.on("/stalled", stalled);
  site.on("/aborted", stalled);

  // Only the failing requests run with a short stall time; a change of it keeps the
  // kept connections.
  const NetworkSettings patient = site.network();
  NetworkSettings impatient = patient;
  impatient.stall_seconds = 1;
  HttpClientFactory clients(patient, {"Agent/1.0", "Agent/1.0"});
  struct Case {
    const char* name;
    const char* path;
    bool abort;
    const char* failure;
  };
  const Case cases[] = {
      {"reset half way", "/reset", false, ""},
      {"stalled", "/stalled", false, "stalled for 1 s"},
      {"aborted", "/aborted", true, "The request was aborted"},
  };
  for (const bool secure : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (secure ? " over https" : " over http"));
      auto url = [&](const std::string& path) {
        return secure ? site.https_url("cdn.pelmora.com", path)
                      : site.http_url("cdn.pelmora.com", path);
      };
      on_worker([&] { clients.make({}, RequestRole::kPage)->get(url("/ok")); });
      const int kept = port_of_last(site, "/ok");

      std::stop_source stop;
      std::string failure;
      clients.set_settings(impatient);
      on_worker([&] {
        const std::unique_ptr<HttpClient> client =
            clients.make(stop.get_token(), RequestRole::kPage);
        if (c.abort) {
          // Aborted once the site holds back the rest, so that it sees the close.
          client->on_work([&](std::int64_t received) {
            if (received >= stalled.stall_after) {
              stop.request_stop();
            }
          });
        }
        TempFile file;
        failure = failure_of([&] { client->get_to_fd(url(c.path), file.fd()); });
      });
      clients.set_settings(patient);
      EXPECT_NE(failure, "(no failure)");
      EXPECT_THAT(failure, HasSubstr(c.failure));
      // The failing request rode the kept connection, so the next one shows whether
      // that connection was given up.
      EXPECT_EQ(port_of_last(site, c.path), kept);

      on_worker([&] { clients.make({}, RequestRole::kPage)->get(url("/ok")); });
      EXPECT_NE(port_of_last(site, "/ok"), kept);
    }
  }
  // Over plain HTTP the site sees the client close a stalled connection.
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (site.stalls_closed_by_client("/stalled") + site.stalls_closed_by_client("/aborted") < 2 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(site.stalls_closed_by_client("/stalled"), 1);
  EXPECT_EQ(site.stalls_closed_by_client("/aborted"), 1);
}

TEST_F(ConnectionReuseTest, ConnectionsLastWhileTheSettingsDoAndNotAcrossAProxyChange) {
  site.on("/page", testing::html("direct"));
  // The site plays the proxy: it receives the absolute address of a host it does not
  // serve.
  const std::string proxied = "http://www.pelmora.com:1/proxied";
  site.on(proxied, testing::html("via proxy"));
  const std::string direct = site.http_url("www.pelmora.com", "/page");
  NetworkSettings settings = site.network();
  HttpClientFactory clients(settings, {"Agent/1.0", "Agent/1.0"});
  auto fetch = [&](const std::string& url, const std::string& path) {
    on_worker([&] { clients.make({}, RequestRole::kPage)->get(url); });
    return port_of_last(site, path);
  };

  const int first = fetch(direct, "/page");
  EXPECT_EQ(fetch(direct, "/page"), first);
  // Settings that do not decide where a connection leads keep the connections.
  settings.stall_seconds = 7;
  settings.retries = 1;
  clients.set_settings(settings);
  EXPECT_EQ(fetch(direct, "/page"), first);

  settings.proxy = {true, "127.0.0.1", std::to_string(site.http_port()), "", ""};
  clients.set_settings(settings);
  const int through_proxy = fetch(proxied, proxied);
  EXPECT_NE(through_proxy, first);
  EXPECT_EQ(fetch(proxied, proxied), through_proxy);

  // The same proxy server with credentials is another proxy setting.
  settings.proxy.username = "user";
  settings.proxy.password = "secret";
  clients.set_settings(settings);
  EXPECT_NE(fetch(proxied, proxied), through_proxy);
}

TEST_F(ConnectionReuseTest, AnUnreadableCaFileFailsHttpsWithItsName) {
  site.on("/page", testing::html("page"));
  NetworkSettings settings = site.network();
  settings.ca_bundle = "/nonexistent/pelmora-ca.pem";
  HttpClientFactory clients(settings, {"Agent/1.0", "Agent/1.0"});
  EXPECT_EQ(failure_of([&] {
              clients.make({}, RequestRole::kPage)->get(site.https_url("www.pelmora.com", "/page"));
            }),
            "could not read the trusted certificates in /nonexistent/pelmora-ca.pem");
  // Plain HTTP needs no certificates.
  EXPECT_EQ(clients.make({}, RequestRole::kPage)->get(site.http_url("www.pelmora.com", "/page")),
            "page");
}

}  // namespace
}  // namespace pelmora
