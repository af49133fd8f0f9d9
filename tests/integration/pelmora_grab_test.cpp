/*
 * Runs whole grabs of a served sample page on a worker thread and checks what they write into the
 * last item of a shared list, the GET and HEAD requests they send, and the messages they pass to a
 * sink. Each test serves routes on a local site, then calls start_grab with the list, the sink,
 * the site's clients and the item's key. The fixture's grab waits for the thread, checks that
 * grab_done is up, and checks that no message came after it. The tests cover redirects, missing or
 * failing streams, failing pages, Stop on a stalled page, and a front end that lets go first.
 */
#include "grab/pelmora_grab_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sample_page.h"
#include "test_site.h"
#include "util/format_helpers.h"

namespace pelmora {
namespace {

using ::testing::ElementsAre;
using testing::escaped;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::Reply;
using testing::SamplePage;
using testing::TestSite;

constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/115.0.0.0 Safari/537.36";
// Shown after any grab that ends without a standard stream, including after a page failure.
constexpr char kNoStreamMessage[] = "Error getting flv URL\r\nError2";

// Bounds every wait in these tests, so a grab that hangs fails the test instead of blocking it.
auto deadline() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(20);
}

// Records the messages, and whether grab_done was already up when each was shown.
class RecordingSink : public MessageSink {
 public:
  void show_error(const std::string& text) override {
    // The grab thread writes while the test thread reads messages(), so both sides take the lock.
    std::lock_guard lock(mutex_);
    messages_.push_back(text);
  }
  // Drops the message as the window does once the grab was given up.
  void show_error_unless(const std::string& text,
                         const std::shared_ptr<const std::atomic<bool>>& grab_done) override {
    std::lock_guard lock(mutex_);
    // Read under the same lock as the push, so a message is either kept or flagged, never both.
    if (grab_done->load()) {
      shown_after_done_ = true;
    } else {
      messages_.push_back(text);
    }
  }
  std::vector<std::string> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  bool shown_after_done() const {
    std::lock_guard lock(mutex_);
    return shown_after_done_;
  }

 private:
  // Mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
  bool shown_after_done_ = false;
};

// The key of the list's last element, the one a grab fills.
ItemKey last_key(const ItemList& items) {
  // Expects at least one item; the helpers add the item just before they call this.
  return items.entry_at(items.size() - 1)->key;
}

class PelmoraGrabTest : public ::testing::Test {
 protected:
  std::shared_ptr<GrabControl> start(const std::string& link) {
    // The item is appended first, so last_key names it as the grab's target.
    items.add_item(34, link);
    // The list and sink go in as shared pointers, so the grab thread co-owns them for its whole
    // run.
    return start_grab(shared_items, shared_sink, site.clients(), last_key(items));
  }

  // Runs a whole grab of the link as the Add command does and returns the item.
  TItem grab(const std::string& link) {
    const std::shared_ptr<GrabControl> control = start(link);
    // The acquire load pairs with the grab's release of grab_done, so the item's fields written
    // before it are visible here.
    EXPECT_TRUE(control->grab_thread.wait_finished(deadline()));
    EXPECT_TRUE(control->grab_done.load(std::memory_order_acquire));
    EXPECT_FALSE(sink.shown_after_done());
    // Copied only after the thread has finished, so no field is still being written.
    return *items.item_at(items.size() - 1);
  }

  // HEAD requests are the ones the grab sends to measure stream lengths.
  std::vector<testing::RecordedRequest> heads() const {
    std::vector<testing::RecordedRequest> found;
    for (const auto& request : site.requests()) {
      if (request.method == "HEAD") {
        found.push_back(request);
      }
    }
    return found;
  }

  // A page with every value, the 240p key ahead of the 480p key, and an HD stream,
  // served on the given scheme; the streams answer HEAD with 5000 and 12345 bytes.
  std::string serve_full_page(bool secure) {
    auto url = [&](const std::string& host, const std::string& path) {
      return secure ? site.https_url(host, path) : site.http_url(host, path);
    };
    SamplePage page;
    // 240p comes first, to check that the standard stream is the 480p one and not the first key.
    page.streams = {{"240p", escaped(url("cdn.pelmora.com", "/v/240.mp4"))},
                    {"480p", escaped(url("cdn.pelmora.com", "/v/480.mp4"))},
                    {"720p", escaped(url("media.pelmora.tv", "/v/720.mp4"))}};
    site.on("/video/cat", testing::html(make_pelmora_page(page)));
    // The bodies' sizes, 5000 and 12345, are what the HEAD answers report as the stream lengths.
    site.on("/v/480.mp4", testing::html(std::string(5000, 'v')));
    site.on("/v/720.mp4", testing::html(std::string(12345, 'h')));
    return url("www.pelmora.com", "/video/cat");
  }

  TestSite site;
  std::shared_ptr<RecordingSink> shared_sink = std::make_shared<RecordingSink>();
  RecordingSink& sink = *shared_sink;
  std::shared_ptr<ItemList> shared_items = std::make_shared<ItemList>();
  ItemList& items = *shared_items;
};

TEST_F(PelmoraGrabTest, FillsTheItemFromThePageAndTheStreamLengths) {
  // Both schemes share one site, so before marks where this pass's requests begin.
  for (const bool secure : {true, false}) {
    SCOPED_TRACE(secure ? "https" : "http");
    const std::string scheme = secure ? "https" : "http";
    const std::string address = serve_full_page(secure);
    const auto before = site.requests().size();

    // The link is used trimmed and otherwise left as it was.
    const TItem item = grab("  " + address + " ");

    EXPECT_EQ(item.link, "  " + address + " ");
    EXPECT_EQ(item.title, "Funny cat");
    EXPECT_EQ(item.views, "1,234");
    EXPECT_EQ(item.favorited, "73");
    // 754 seconds is the sample page's length, compared in SecToTime's format.
    EXPECT_EQ(item.Length, SecToTime(754));
    EXPECT_EQ(item.url, scheme + "://cdn.pelmora.com:" +
                            std::to_string(secure ? site.https_port() : site.http_port()) +
                            "/v/480.mp4");
    EXPECT_THAT(item.url_hq, HasSubstr("://media.pelmora.tv:"));
    EXPECT_EQ(item.size, 5000);
    EXPECT_EQ(item.size_hq, 12345);
    EXPECT_THAT(sink.messages(), IsEmpty());

    const auto all = site.requests();
    const std::vector<testing::RecordedRequest> requests(all.begin() + before, all.end());
    // One GET for the page and one HEAD each for the 480p and 720p streams; 240p is never
    // requested.
    ASSERT_EQ(requests.size(), 3u);
    const char* paths[] = {"/video/cat", "/v/480.mp4", "/v/720.mp4"};
    for (std::size_t i = 0; i < requests.size(); ++i) {
      SCOPED_TRACE(paths[i]);
      EXPECT_EQ(requests[i].scheme, scheme);
      EXPECT_EQ(requests[i].method, i == 0 ? "GET" : "HEAD");
      EXPECT_EQ(requests[i].path, paths[i]);
      EXPECT_EQ(requests[i].user_agent, kUserAgent);
      // The page GET carries no referer; each HEAD carries the trimmed page address.
      EXPECT_EQ(requests[i].referer, i == 0 ? "" : address);
    }
  }
}

TEST_F(PelmoraGrabTest, RedirectedPageReplacesTheLinkAndIsTheReferer) {
  const std::string second = site.https_url("www.pelmora.tv", "/video/cat");
  // /watch redirects with the site's default status and /step with 301, so two hops end on the
  // second host.
  site.on("/watch", testing::redirect_to(site.https_url("pelmora.tv", "/step")));
  site.on("/step", testing::redirect_to(second, 301));
  SamplePage page;
  page.streams = {{"480p", escaped(site.https_url("cdn.pelmora.com", "/v/480.mp4"))}};
  site.on("/video/cat", testing::html(make_pelmora_page(page)));
  site.on("/v/480.mp4", testing::html("12345"));

  const TItem redirected = grab(site.https_url("pelmora.com", "/watch"));
  EXPECT_EQ(redirected.link, second);
  // The body "12345" gives a length of 5.
  EXPECT_EQ(redirected.size, 5);
  ASSERT_EQ(heads().size(), 1u);
  // The HEAD's referer is the final address, not the one the grab was given.
  EXPECT_EQ(heads()[0].referer, second);

  // The next grab is not redirected and keeps its own link.
  const std::string direct = site.http_url("www.pelmora.com", "/video/cat");
  EXPECT_EQ(grab(direct).link, direct);
  ASSERT_EQ(heads().size(), 2u);
  EXPECT_EQ(heads()[1].referer, direct);
  EXPECT_THAT(sink.messages(), IsEmpty());
}

TEST_F(PelmoraGrabTest, PageWithoutStandardStreamShowsError2AndSendsNoHead) {
  SamplePage page;
  // Only an HD key, whose raw value "D" is kept as url_hq, leaving url empty.
  page.streams = {{"720p", "D"}};
  site.on("/video/hd", testing::html(make_pelmora_page(page)));

  const TItem item = grab(site.https_url("www.pelmora.com", "/video/hd"));
  EXPECT_EQ(item.title, "Funny cat");
  EXPECT_EQ(item.url, "");
  EXPECT_EQ(item.url_hq, "D");
  EXPECT_EQ(item.size, 0);
  EXPECT_THAT(sink.messages(), ElementsAre(kNoStreamMessage));
  // Without a standard stream, no length is measured at all, not even the HD one.
  EXPECT_THAT(heads(), IsEmpty());
}

TEST_F(PelmoraGrabTest, StreamLengthsFromHeadAnswers) {
  Reply chunked = testing::html("no length announced");
  chunked.chunked = true;
  Reply missing;
  missing.status = 404;
  site.on("/v/chunked.mp4", chunked);
  site.on("/v/missing.mp4", missing);
  site.on("/v/ok.mp4", testing::html("1234567"));

  struct Case {
    const char* name;
    const char* standard;
    const char* hd;
    std::int64_t size;
    std::int64_t size_hq;
    std::size_t heads;
    std::vector<std::string> messages;
  };
  // A chunked answer has no Content-Length, so size is -1 while HD is still measured at 7. A 404
  // on the standard HEAD shows Error3, leaves both sizes 0 and skips the HD HEAD. A 404 on the HD
  // HEAD keeps the standard size of 7.
  const Case cases[] = {
      {"no Content-Length", "/v/chunked.mp4", "/v/ok.mp4", -1, 7, 2, {}},
      {"failing standard HEAD: no HD HEAD",
       "/v/missing.mp4",
       "/v/ok.mp4",
       0,
       0,
       1,
       {"HTTP 404 Not Found\r\nError3"}},
      {"failing HD HEAD", "/v/ok.mp4", "/v/missing.mp4", 7, 0, 2, {"HTTP 404 Not Found\r\nError3"}},
  };
  int page_number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own page path, so one case's route never answers another case's grab.
    const std::string path = "/video/" + std::to_string(++page_number);
    SamplePage page;
    page.streams = {{"480p", escaped(site.https_url("cdn.pelmora.com", c.standard))},
                    {"720p", escaped(site.https_url("cdn.pelmora.com", c.hd))}};
    site.on(path, testing::html(make_pelmora_page(page)));
    // The site and sink keep state across cases, so only the growth since this point is compared.
    const auto heads_before = heads().size();
    const auto messages_before = sink.messages().size();

    const TItem item = grab(site.https_url("www.pelmora.com", path));
    EXPECT_EQ(item.title, "Funny cat");
    EXPECT_EQ(item.size, c.size);
    EXPECT_EQ(item.size_hq, c.size_hq);
    EXPECT_EQ(heads().size() - heads_before, c.heads);
    const auto messages = sink.messages();
    EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<long>(messages_before),
                                       messages.end()),
              c.messages);
  }
}

TEST_F(PelmoraGrabTest, FailingPageShowsError1ThenError2) {
  Reply broken;
  broken.status = 500;
  site.on("/video/broken", broken);

  struct Case {
    const char* name;
    std::string address;
    const char* failure_text;
  };
  // Covers a page answered with 500, and a page served under a certificate the clients do not
  // trust.
  const Case cases[] = {
      {"error status", site.https_url("www.pelmora.com", "/video/broken"),
       "HTTP 500 Internal Server Error"},
      {"untrusted certificate", site.rogue_url("www.pelmora.com", "/video/broken"), "certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = sink.messages().size();
    const TItem item = grab(c.address);
    EXPECT_EQ(item.title, "");
    EXPECT_EQ(item.url, "");
    const auto messages = sink.messages();
    // Exactly two new messages: the page failure ending in Error1, then the no-stream message.
    ASSERT_EQ(messages.size() - before, 2u);
    EXPECT_THAT(messages[before], HasSubstr(c.failure_text));
    EXPECT_THAT(messages[before], ::testing::EndsWith("\r\nError1"));
    EXPECT_EQ(messages[before + 1], kNoStreamMessage);
  }
  // A failed page means no stream was found, so no HEAD goes out.
  EXPECT_THAT(heads(), IsEmpty());
}

TEST_F(PelmoraGrabTest, StopAbortsAStalledPageRequestAndLeavesTheItemAsAfterPreparation) {
  Reply stalled = testing::html("");
  stalled.stall = true;
  site.on("/video/stalled", stalled);

  // Over plain HTTP, where the site notices the client leaving.
  const std::string address = site.http_url("www.pelmora.com", "/video/stalled");
  items.add_item(34, address);
  // Fills fields beforehand, to show that the grab clears them before it sends its request.
  items.modify_last([](TItem& item) {
    item.title = "old title";
    item.views = "9";
  });
  const std::shared_ptr<GrabControl> control =
      start_grab(shared_items, shared_sink, site.clients(), last_key(items));
  const auto until = deadline();
  // Polls until the page request reaches the site, so Stop lands while that request is stalled.
  while (site.requests().empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(site.requests().size(), 1u);
  // What the wait dialog's Stop does. The page would stall for the client's whole
  // stall time; the abort ends it at once.
  control->stop();

  ASSERT_TRUE(control->grab_thread.wait_finished(deadline()));
  // The site may notice the closed connection only after the thread has ended, so this polls with
  // the same bound.
  while (site.stalls_closed_by_client("/video/stalled") == 0 &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(site.stalls_closed_by_client("/video/stalled"), 1);
  const TItem item = *items.item_at(0);
  // The fields set before the grab come back empty, and the link stays as it was.
  EXPECT_EQ(item.title, "");
  EXPECT_EQ(item.views, "");
  EXPECT_EQ(item.url, "");
  EXPECT_EQ(item.link, address);
  // No retry or HEAD follows the abort.
  EXPECT_EQ(site.requests().size(), 1u);
  // The abort's failure is not shown.
  EXPECT_THAT(sink.messages(), IsEmpty());
}

TEST_F(PelmoraGrabTest, AGrabKeepsWhatItSharesWhenTheFrontEndLetsGoFirst) {
  Reply late = testing::html(make_pelmora_page(SamplePage{}));
  late.delay = std::chrono::milliseconds(300);
  site.on("/video/late", late);
  // Weak pointers watch the list and sink without keeping them alive.
  std::weak_ptr<ItemList> list;
  std::weak_ptr<RecordingSink> messages;
  std::shared_ptr<GrabControl> control;
  {
    auto own_items = std::make_shared<ItemList>();
    auto own_sink = std::make_shared<RecordingSink>();
    own_items->add_item(34, site.http_url("www.pelmora.com", "/video/late"));
    // Once this block ends, the grab thread holds the only owning references to the list and sink.
    control = start_grab(own_items, own_sink, site.clients(), last_key(*own_items));
    list = own_items;
    messages = own_sink;
  }
  // The page arrives after the front end let go: the grab writes into the list and
  // reports its missing stream through the sink, then lets both go.
  ASSERT_TRUE(control->grab_thread.wait_finished(deadline()));
  // Both expired once the thread has finished, so the grab released everything it held.
  EXPECT_TRUE(list.expired());
  EXPECT_TRUE(messages.expired());
}

}  // namespace
}  // namespace pelmora
