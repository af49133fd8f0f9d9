/*
 * Runs HttpClient against a local TestSite: each test registers replies on paths, makes requests
 * through a new client built from the site's NetworkSettings, then checks the returned body or
 * length, the HttpError raised, and the requests the site logged. get_to_fd streams into a
 * descriptor that TempFile supplies and later reads back by path. failure_of turns a thrown
 * HttpError into its message, so table-driven cases can compare outcomes as plain strings.
 * Callbacks set with on_response, on_work and on_redirect show what the client reports while a
 * transfer runs.
 */
#include "net/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "test_site.h"

namespace pelmora {
namespace {

using ::testing::HasSubstr;
using testing::Reply;
using testing::TestSite;

// Bounds the future waits in the abort test, so a transfer that is never cut short fails the test
// instead of hanging.
constexpr auto kDeadline = std::chrono::seconds(10);

// A temporary file, open for writing, removed at the end of the test.
class TempFile {
 public:
  // mkstemp fills in the XXXXXX in place and opens the file. path_ is read from the buffer
  // afterwards, so it holds the generated name.
  TempFile() {
    char name[] = "/tmp/pelmora-client-XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
  }
  ~TempFile() {
    close(fd_);
    unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  // Reads through the path in binary mode, independently of the descriptor's offset, so it sees
  // every byte written through fd().
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  int fd_ = -1;
  std::string path_;
};

// Returns the message of a thrown HttpError, or the marker "(no failure)" when the request returns
// normally. Any other exception is passed on.
std::string failure_of(const std::function<void()>& request) {
  try {
    request();
  } catch (const HttpError& error) {
    return error.what();
  }
  return "(no failure)";
}

class HttpClientTest : public ::testing::Test {
 protected:
  TestSite site;
  // Initialised from site, which is declared first and so already constructed.
  const NetworkSettings network = site.network();
};

TEST_F(HttpClientTest, GetsPagesAndLengthsOverHttpAndHttps) {
  Reply chunked = testing::html("chunked body");
  chunked.chunked = true;
  site.on("/page", testing::html("<html>page</html>"));
  site.on("/chunked", chunked);

  // Each scheme gets a new client, and the same three requests are made over each.
  for (const bool secure : {false, true}) {
    SCOPED_TRACE(secure ? "https" : "http");
    auto url = [&](const std::string& path) {
      return secure ? site.https_url("www.pelmora.com", path)
                    : site.http_url("www.pelmora.com", path);
    };
    HttpClient client(network);
    client.set_user_agent("Agent/1.0");
    client.set_referer("https://pelmora.com/from");
    EXPECT_EQ(client.get(url("/page")), "<html>page</html>");
    // HEAD returns the announced length: "<html>page</html>" is 17 bytes.
    EXPECT_EQ(client.head(url("/page")), 17);
    // A chunked answer announces no length, which HEAD reports as -1.
    EXPECT_EQ(client.head(url("/chunked")), -1);
  }

  const auto requests = site.requests();
  // Three requests per scheme, in order, so the first three are http and the rest https.
  ASSERT_EQ(requests.size(), 6u);
  const char* methods[] = {"GET", "HEAD", "HEAD"};
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requests[i].scheme, i < 3 ? "http" : "https");
    EXPECT_EQ(requests[i].method, methods[i % 3]);
    EXPECT_EQ(requests[i].user_agent, "Agent/1.0");
    EXPECT_EQ(requests[i].referer, "https://pelmora.com/from");
  }
}

TEST_F(HttpClientTest, ReportsEveryRedirectAsAbsoluteAddressAndKeepsCookiesPerClient) {
  const std::string second = site.https_url("www.pelmora.com", "/second");
  Reply first = testing::redirect_to(second);
  // The cookie is set on the redirect itself. The client must keep it for the next hops.
  first.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
  site.on("/first", first);
  // A relative 301 location; the callback must still report it as an absolute address.
  site.on("/second", testing::redirect_to("/final", 301));
  site.on("/final", testing::html("done"));

  HttpClient client(network);
  std::vector<std::string> destinations;
  client.on_redirect([&](const std::string& to) { destinations.push_back(to); });
  EXPECT_EQ(client.get(site.https_url("www.pelmora.com", "/first")), "done");
  EXPECT_THAT(destinations,
              ::testing::ElementsAre(second, site.https_url("www.pelmora.com", "/final")));

  HttpClient other(network);
  // A separate client starts with no cookies, so its request to /final carries none.
  EXPECT_EQ(other.get(site.https_url("www.pelmora.com", "/final")), "done");

  const auto finals = site.requests_for("/final");
  ASSERT_EQ(finals.size(), 2u);
  EXPECT_EQ(finals[0].cookie, "session=abc");
  EXPECT_EQ(finals[1].cookie, "");
}

TEST_F(HttpClientTest, FailuresCarryAClearMessage) {
  Reply big_announced;
  // 33 MiB, just over the 32 MiB limit named in the expected messages.
  big_announced.generated_size = 33 * 1024 * 1024;
  Reply big_chunked = big_announced;
  big_chunked.chunked = true;
  Reply missing;
  missing.status = 404;
  site.on("/missing", missing);
  site.on("/to-file", testing::redirect_to("file:///etc/passwd"));
  site.on("/big", big_announced);
  site.on("/big-chunked", big_chunked);

  struct Case {
    const char* name;
    std::string url;
    const char* message_part;
  };
  const Case cases[] = {
      {"error status", site.http_url("pelmora.com", "/missing"), "HTTP 404 Not Found"},
      {"untrusted certificate", site.rogue_url("www.pelmora.com", "/missing"), "certificate"},
      {"redirect to a local file", site.http_url("pelmora.com", "/to-file"), "file"},
      {"local file", "file:///etc/passwd", "file"},
      {"announced page above the cap", site.https_url("pelmora.tv", "/big"), "32 MiB"},
      {"chunked page above the cap", site.https_url("pelmora.tv", "/big-chunked"), "32 MiB"},
      {"nobody listening", "http://127.0.0.1:1/", "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient client(network);
    EXPECT_THAT(failure_of([&] { client.get(c.url); }), HasSubstr(c.message_part));
  }
  // Neither file address turned into a request on the site.
  EXPECT_TRUE(site.requests_for("/etc/passwd").empty());
}

TEST_F(HttpClientTest, StreamsBodiesIntoTheFileWithWorkEvents) {
  constexpr std::int64_t kSize = 3 * 1024 * 1024 + 17;
  Reply announced;
  announced.generated_size = kSize;
  Reply chunked = announced;
  chunked.chunked = true;
  site.on("/announced", announced);
  site.on("/chunked", chunked);

  struct Case {
    const char* path;
    std::int64_t announced;
  };
  // A chunked reply announces -1; both cases must end with kSize bytes counted and written.
  for (const Case& c : {Case{"/announced", kSize}, Case{"/chunked", -1}}) {
    SCOPED_TRACE(c.path);
    TempFile file;
    HttpClient client(network);
    std::vector<std::int64_t> begins;
    std::int64_t last_count = 0;
    // An empty string from on_response accepts the answer and lets the body flow.
    client.on_response([&](const ResponseHead& head) {
      begins.push_back(head.content_length);
      return std::string();
    });
    client.on_work([&](std::int64_t count) { last_count = count; });
    client.get_to_fd(site.https_url("cdn.pelmora.com", c.path), file.fd());
    EXPECT_THAT(begins, ::testing::ElementsAre(c.announced));
    EXPECT_EQ(last_count, kSize);
    EXPECT_TRUE(file.contents() == TestSite::generated_body(kSize));
  }
}

TEST_F(HttpClientTest, ResetHalfWayFailsAndKeepsWhatArrived) {
  Reply reply;
  reply.generated_size = 1000000;
  // The site drops the connection after 300,000 of the 1,000,000 bytes.
  reply.reset_after = 300000;
  site.on("/reset", reply);

  TempFile file;
  HttpClient client(network);
  EXPECT_NE(
      failure_of([&] { client.get_to_fd(site.http_url("cdn.pelmora.com", "/reset"), file.fd()); }),
      "(no failure)");
  // Exactly the bytes that arrived before the reset remain in the file.
  EXPECT_TRUE(file.contents() == TestSite::generated_body(300000));
}

TEST_F(HttpClientTest, AbortEndsAStalledTransferAtOnce) {
  Reply stall;
  stall.generated_size = 1000;
  stall.stall = true;
  site.on("/stall", stall);

  TempFile file;
  HttpClient client(network);
  std::promise<void> began;
  client.on_response([&](const ResponseHead&) {
    // Fulfilled once the answer head arrives, so abort is called only after the transfer has
    // started.
    began.set_value();
    return std::string();
  });
  auto transfer = std::async(std::launch::async, [&] {
    return failure_of(
        [&] { client.get_to_fd(site.https_url("media.pelmora.tv", "/stall"), file.fd()); });
  });
  ASSERT_EQ(began.get_future().wait_for(kDeadline), std::future_status::ready);
  client.abort();
  ASSERT_EQ(transfer.wait_for(kDeadline), std::future_status::ready);
  EXPECT_EQ(transfer.get(), "The request was aborted");
  // After abort the client stays aborted: a later HEAD fails at once with the same message.
  EXPECT_EQ(failure_of([&] { client.head(site.https_url("media.pelmora.tv", "/stall")); }),
            "The request was aborted");
}

TEST_F(HttpClientTest, ATransferThatMovesTooLittleInAStallWindowFailsAsStalled) {
  // Two bytes every 500 ms is 4 bytes a second, far below the stall limit.
  Reply trickle = testing::html(std::string(4000, 'x'));
  trickle.block_bytes = 2;
  trickle.block_pause = std::chrono::milliseconds(500);
  Reply slow_head = testing::html("late");
  // The head arrives 5 s late, well past the 1 s window.
  slow_head.delay = std::chrono::seconds(5);
  Reply stalled_stream;
  stalled_stream.generated_size = 1 << 20;
  // Sends 100,000 bytes and then nothing more.
  stalled_stream.stall_after = 100000;
  // 2 KiB every half second: slow, but never fewer than 1,024 bytes in a second.
  Reply slow_stream;
  slow_stream.generated_size = 12 * 1024;
  slow_stream.block_bytes = 2048;
  slow_stream.block_pause = std::chrono::milliseconds(500);
  site.on("/trickle", trickle);
  site.on("/slow-head", slow_head);
  site.on("/stalled", stalled_stream);
  site.on("/slow", slow_stream);

  NetworkSettings settings = network;
  // A one-second stall window, so the tests finish quickly.
  settings.stall_seconds = 1;
  struct Case {
    const char* name;
    std::function<void(HttpClient&, int fd)> request;
    const char* outcome;
  };
  const Case cases[] = {
      {"page trickles",
       [&](HttpClient& client, int) { client.get(site.https_url("pelmora.com", "/trickle")); },
       "stalled for 1 s"},
      {"HEAD answers late",
       [&](HttpClient& client, int) { client.head(site.http_url("pelmora.com", "/slow-head")); },
       "stalled for 1 s"},
      {"stream stops",
       [&](HttpClient& client, int fd) {
         client.get_to_fd(site.https_url("cdn.pelmora.com", "/stalled"), fd);
       },
       "stalled for 1 s"},
      {"stream is slow but moves",
       [&](HttpClient& client, int fd) {
         client.get_to_fd(site.http_url("cdn.pelmora.com", "/slow"), fd);
       },
       "(no failure)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file;
    HttpClient client(settings);
    // Starts as kNetwork and is overwritten only when the request throws. It is checked only for
    // failed cases.
    HttpFailure kind = HttpFailure::kNetwork;
    const std::string outcome = failure_of([&] {
      try {
        c.request(client, file.fd());
      } catch (const HttpError& error) {
        kind = error.kind();
        throw;
      }
    });
    EXPECT_EQ(outcome, c.outcome);
    if (outcome != "(no failure)") {
      EXPECT_EQ(kind, HttpFailure::kStalled);
    }
  }
  // What arrived before the stall stays in the file.
  TempFile file;
  HttpClient client(settings);
  EXPECT_EQ(failure_of([&] {
              client.get_to_fd(site.https_url("cdn.pelmora.com", "/stalled"), file.fd());
            }),
            "stalled for 1 s");
  EXPECT_TRUE(file.contents() == TestSite::generated_body(100000));
}

TEST_F(HttpClientTest, ARedirectMayNotLeaveHttpsForHttp) {
  site.on("/secure", testing::redirect_to(site.http_url("www.pelmora.com", "/plain")));
  site.on("/plain", testing::redirect_to(site.https_url("www.pelmora.com", "/landing")));
  site.on("/landing", testing::html("landed"));

  HttpClient client(network);
  // A plain http address may redirect to https.
  EXPECT_EQ(client.get(site.http_url("www.pelmora.com", "/plain")), "landed");
  // The modes are GET, HEAD and streaming; each must refuse the https to http hop.
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    TempFile file;
    HttpClient secure(network);
    const std::string url = site.https_url("www.pelmora.com", "/secure");
    EXPECT_EQ(failure_of([&] {
                if (mode == 0) {
                  secure.get(url);
                } else if (mode == 1) {
                  secure.head(url);
                } else {
                  secure.get_to_fd(url, file.fd());
                }
              }),
              "refused a redirect from https to http");
  }
  // The only request to /plain is the plain one above, so no refused redirect reached it.
  EXPECT_EQ(site.requests_for("/plain").size(), 1u);
}

TEST_F(HttpClientTest, OnlyPagesAcceptCompressedBodies) {
  Reply packed = testing::html("<html>" + std::string(5000, 'p') + "</html>");
  packed.gzip = true;
  site.on("/packed", packed);
  Reply stream;
  stream.generated_size = 5000;
  site.on("/stream", stream);

  HttpClient client(network);
  // The gzip answer comes back decoded, equal to the original body.
  EXPECT_EQ(client.get(site.https_url("www.pelmora.com", "/packed")), packed.body);
  TempFile file;
  client.get_to_fd(site.https_url("cdn.pelmora.com", "/stream"), file.fd());
  EXPECT_EQ(client.head(site.https_url("cdn.pelmora.com", "/stream")), 5000);
  const auto requests = site.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_THAT(requests[0].accept_encoding, HasSubstr("gzip"));
  EXPECT_THAT(requests[0].accept_encoding, HasSubstr("deflate"));
  // Streams and HEAD requests advertise no content encoding.
  EXPECT_EQ(requests[1].accept_encoding, "");
  EXPECT_EQ(requests[2].accept_encoding, "");
}

TEST_F(HttpClientTest, AskedRangesAndErrorAnswersReachTheCaller) {
  Reply file_reply;
  file_reply.content_type = "video/mp4";
  file_reply.generated_size = 10000;
  file_reply.headers = {{"ETag", "\"v1\""}};
  site.on("/file", file_reply);
  Reply busy;
  busy.status = 503;
  busy.headers = {{"Retry-After", "7"}};
  site.on("/busy", busy);

  // The rest of the file from byte 4000, as a 206 whose Content-Range says so.
  TempFile file;
  HttpClient client(network);
  ResponseHead seen;
  client.on_response([&](const ResponseHead& head) {
    seen = head;
    return std::string();
  });
  // Asks for bytes from 4000 on, with "v1" as the If-Range validator.
  client.get_to_fd(site.https_url("cdn.pelmora.com", "/file"), file.fd(), {4000, "\"v1\""});
  EXPECT_EQ(seen.status, 206);
  EXPECT_TRUE(seen.content_range.valid);
  EXPECT_EQ(seen.content_range.first, 4000);
  EXPECT_EQ(seen.content_range.total, 10000);
  EXPECT_EQ(seen.validator(), "\"v1\"");
  EXPECT_TRUE(file.contents() == TestSite::generated_body(10000).substr(4000));
  const auto asked = site.requests_for("/file");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].range, "bytes=4000-");
  EXPECT_EQ(asked[0].if_range, "\"v1\"");

  // A refusal ends the transfer before any byte is written.
  TempFile refused;
  // A non-empty string from on_response refuses the answer. It becomes the error message, and the
  // file receives nothing.
  client.on_response([](const ResponseHead&) { return std::string("not this one"); });
  EXPECT_EQ(failure_of([&] {
              client.get_to_fd(site.https_url("cdn.pelmora.com", "/file"), refused.fd());
            }),
            "not this one");
  EXPECT_EQ(refused.contents(), "");

  struct Case {
    const char* path;
    RangeRequest range;
    HttpFailureDetails expected;
    const char* text;
  };
  // The detail fields are kind, status, retry_after and range_total; the fifth is not checked. 503
  // carries Retry-After 7, and a range starting at the file size gets 416 with the total 10000.
  const Case cases[] = {
      {"/busy", {}, {HttpFailure::kStatus, 503, 7, -1, 0}, "HTTP 503 Service Unavailable"},
      {"/file",
       {10000, "\"v1\""},
       {HttpFailure::kStatus, 416, -1, 10000, 0},
       "HTTP 416 Range Not Satisfiable"},
      {"/none", {}, {HttpFailure::kStatus, 404, -1, -1, 0}, "HTTP 404 Not Found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpClient other(network);
    try {
      other.get_to_fd(site.https_url("cdn.pelmora.com", c.path), file.fd(), c.range);
      ADD_FAILURE() << "no failure";
    } catch (const HttpError& error) {
      EXPECT_EQ(std::string(error.what()), c.text);
      EXPECT_EQ(error.kind(), c.expected.kind);
      EXPECT_EQ(error.details().status, c.expected.status);
      EXPECT_EQ(error.details().retry_after, c.expected.retry_after);
      EXPECT_EQ(error.details().range_total, c.expected.range_total);
    }
  }
}

TEST_F(HttpClientTest, ControlCharactersFromAnAnswerNeverReachARequest) {
  Reply tagged;
  tagged.generated_size = 1000;
  // Carriage returns inside the validator headers.
  tagged.headers = {{"ETag", "\"v1\rX-Injected: 1\""},
                    {"Last-Modified", "Wed, 21 Oct 2015\r07:28:00 GMT"}};
  site.on("/tagged", tagged);
  // A redirect whose location holds a carriage return.
  site.on("/hop", testing::redirect_to("/next\rX-Injected: 1"));
  site.on("/next", testing::html("not reached"));
  site.on("/page", testing::html("page"));

  // Validators with control characters are dropped from what the answer tells.
  TempFile file;
  HttpClient client(network);
  ResponseHead seen;
  client.on_response([&](const ResponseHead& head) {
    seen = head;
    return std::string();
  });
  client.get_to_fd(site.https_url("cdn.pelmora.com", "/tagged"), file.fd());
  EXPECT_EQ(seen.etag, "");
  EXPECT_EQ(seen.last_modified, "");
  EXPECT_EQ(seen.validator(), "");

  // A redirect to such a location is refused before it is followed.
  for (const bool stream : {false, true}) {
    SCOPED_TRACE(stream);
    HttpClient other(network);
    TempFile target;
    EXPECT_EQ(failure_of([&] {
                const std::string url = site.https_url("www.pelmora.com", "/hop");
                // static_cast<void> gives both branches of the conditional the same type.
                stream ? other.get_to_fd(url, target.fd()) : static_cast<void>(other.get(url));
              }),
              "refused a redirect to an address with control characters");
  }

  // Nothing with a control character goes out: a Referer is left out, an If-Range
  // refuses the request before it is sent.
  HttpClient sender(network);
  // This Referer is dropped, and the request still goes out.
  sender.set_referer("https://pelmora.com/\rX-Injected: 1");
  EXPECT_EQ(sender.get(site.https_url("www.pelmora.com", "/page")), "page");
  EXPECT_EQ(failure_of([&] {
              sender.get_to_fd(site.https_url("cdn.pelmora.com", "/tagged"), file.fd(),
                               {500, "\"v1\rX-Injected: 1\""});
            }),
            "refused to send a validator with control characters");

  const auto requests = site.requests();
  // Four requests: /tagged, /hop twice, and /page. The request with the bad If-Range is never
  // sent, and /next is never reached.
  ASSERT_EQ(requests.size(), 4u);
  for (const auto& request : requests) {
    SCOPED_TRACE(request.target);
    EXPECT_NE(request.path, "/next");
    EXPECT_EQ(request.referer, "");
    EXPECT_EQ(request.if_range, "");
  }
}

TEST_F(HttpClientTest, OnlyA2xxAnswerIsTakenAndAStreamFileKeepsItsBytesOtherwise) {
  Reply not_modified;
  not_modified.status = 304;
  site.on("/not-modified", not_modified);
  Reply choices;
  choices.status = 300;
  choices.body = "a list of choices, not the video";
  site.on("/choices", choices);

  struct Case {
    const char* path;
    long status;
    const char* text;
  };
  const Case cases[] = {
      {"/not-modified", 304, "HTTP 304 Not Modified"},
      {"/choices", 300, "HTTP 300 Multiple Choices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(mode);
      TempFile file;
      // The file starts with 4 bytes, matching the range that starts at byte 4. These bytes must
      // survive a refused answer.
      ASSERT_EQ(::write(file.fd(), "kept", 4), 4);
      HttpClient client(network);
      bool answered = false;
      client.on_response([&](const ResponseHead&) {
        answered = true;
        return std::string();
      });
      const std::string url = site.https_url("cdn.pelmora.com", c.path);
      try {
        if (mode == 0) {
          client.get(url);
        } else if (mode == 1) {
          client.head(url);
        } else {
          client.get_to_fd(url, file.fd(), {4, "\"v1\""});
        }
        ADD_FAILURE() << "no failure";
      } catch (const HttpError& error) {
        EXPECT_EQ(std::string(error.what()), c.text);
        EXPECT_EQ(error.kind(), HttpFailure::kStatus);
        EXPECT_EQ(error.details().status, c.status);
      }
      // on_response is never called for an answer outside 2xx.
      EXPECT_FALSE(answered);
      EXPECT_EQ(file.contents(), "kept");
    }
  }
}

TEST_F(HttpClientTest, AProxyThatWasAskedForCarriesEveryRequestWithItsCredentials) {
  // The site plays the proxy: it receives the absolute address of a host it does not
  // serve and, for the second address, asks for credentials.
  const std::string plain = "http://www.pelmora.com:1/proxied";
  const std::string secured = "http://www.pelmora.com:1/secured";
  site.on(plain, testing::html("via proxy"));
  Reply challenge;
  challenge.status = 407;
  challenge.headers.emplace_back("Proxy-Authenticate", "Basic realm=\"proxy\"");
  site.on(secured, challenge);
  site.on("/direct", testing::html("direct"));
  const std::string direct = site.http_url("www.pelmora.com", "/direct");

  // Whatever the environment says about proxies, the settings decide: no_proxy never
  // sends a request past the proxy, http_proxy never adds one.
  setenv("no_proxy", "*", 1);
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  struct Case {
    const char* name;
    ProxySettings proxy;
    std::string url;
    const char* outcome;  // the page, or part of the failure
  };
  // The proxy port is given as a string, so the cases can check how it is parsed.
  const std::string port = std::to_string(site.http_port());
  const Case cases[] = {
      {"through the proxy", {true, "127.0.0.1", port, "", ""}, plain, "via proxy"},
      {"switched off", {false, "127.0.0.1", port, "", ""}, direct, "direct"},
      {"no server", {true, " ", port, "", ""}, direct, "no proxy server is set"},
      {"no port", {true, "127.0.0.1", "", "", ""}, direct, "proxy port"},
      {"bad port", {true, "127.0.0.1", "80a", "", ""}, direct, "proxy port"},
      {"port out of range", {true, "127.0.0.1", "65536", "", ""}, direct, "proxy port"},
      {"nobody listening", {true, "127.0.0.1", "1", "", ""}, direct, "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkSettings settings = network;
    settings.proxy = c.proxy;
    HttpClient client(settings);
    std::string outcome;
    try {
      outcome = client.get(c.url);
    } catch (const HttpError& error) {
      outcome = error.what();
    }
    EXPECT_THAT(outcome, HasSubstr(c.outcome));
  }
  unsetenv("no_proxy");
  unsetenv("http_proxy");
  // The first case passed through the proxy once. Only the switched-off case reached /direct; the
  // failing proxy cases never got there.
  EXPECT_EQ(site.requests_for(plain).size(), 1u);
  EXPECT_EQ(site.requests_for("/direct").size(), 1u);

  NetworkSettings settings = network;
  settings.proxy = {true, "127.0.0.1", port, "user", "secret"};
  HttpClient client(settings);
  EXPECT_THAT(failure_of([&] { client.get(secured); }), HasSubstr("407"));
  const auto attempts = site.requests_for(secured);
  // Two attempts: the first draws the 407 challenge, and the retry carries the credentials in
  // Proxy-Authorization.
  ASSERT_EQ(attempts.size(), 2u);
  EXPECT_EQ(attempts[1].proxy_authorization, "Basic dXNlcjpzZWNyZXQ=");
}

}  // namespace
}  // namespace pelmora
