// What the HTTP client reads from response headers, and the stall rule of its
// transfers.
#include "net/response_head.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "net/stall_watch.h"

namespace pelmora {
namespace {

// Each row pairs a Content-Range value with the fields parse_content_range should fill, where -1
// marks a field the value does not supply or that is left unset once the value is rejected.
TEST(ResponseHeadTest, ContentRangeValues) {
  struct Case {
    const char* value;
    bool valid;
    std::int64_t first;
    std::int64_t last;
    std::int64_t total;
  };
  // The unit name matches in any case, and "*" stands for an unknown total or an unknown range. A
  // rejected range can still keep its total: in "bytes 500-1000/1000" the last byte lies past the
  // total, so valid is false and only 1000 survives.
  constexpr std::array cases{
      Case{"bytes 0-99/1000", true, 0, 99, 1000},
      Case{"bytes 500-999/1000", true, 500, 999, 1000},
      Case{"BYTES 5-9/*", true, 5, 9, -1},
      Case{"bytes */1000", true, -1, -1, 1000},
      Case{"bytes 500-1000/1000", false, -1, -1, 1000},
      Case{"bytes 9-5/1000", false, -1, -1, 1000},
      Case{"bytes */*", false, -1, -1, -1},
      Case{"bytes 0-99", false, -1, -1, -1},
      Case{"items 0-99/1000", false, -1, -1, -1},
      Case{"bytes -1-99/1000", false, -1, -1, 1000},
      Case{"", false, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const ContentRange range = parse_content_range(c.value);
    EXPECT_EQ(range.valid, c.valid);
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.last, c.last);
    EXPECT_EQ(range.total, c.total);
  }
}

// The lines are read in turn with kDate as the current time. Header names match in any case, and
// reading goes on past an unknown name and past a line without a colon.
TEST(ResponseHeadTest, HeadersValidatorsTypeAndRetryAfter) {
  // Sun, 06 Nov 1994 08:49:37 GMT
  constexpr std::time_t kDate = 784111777;
  ResponseHead head;
  for (const char* line :
       {"content-length: 1234", "Content-Type: TEXT/HTML; charset=utf-8", "ETag: W/\"weak\"",
        "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT",
        "Retry-After: Sun, 06 Nov 1994 08:49:47 GMT", "X-Other: 1", "no colon here"}) {
    head.read_header(line, kDate);
  }
  EXPECT_EQ(head.content_length, 1234);
  EXPECT_TRUE(head.is_web_page());
  // A weak ETag cannot vouch for bytes; the date stands in.
  EXPECT_EQ(head.validator(), "Sun, 06 Nov 1994 08:49:37 GMT");
  // The Retry-After date lies ten seconds after kDate, so it is read as a wait of 10 seconds.
  EXPECT_EQ(head.retry_after, 10);
  // A strong ETag read later takes the place of the date as the validator.
  head.read_header("ETag: \"strong\"", kDate);
  EXPECT_EQ(head.validator(), "\"strong\"");

  EXPECT_EQ(parse_retry_after("120", kDate), 120);
  // A date before now gives a wait of 0, never a negative one. A value that is neither seconds nor
  // a date gives -1.
  EXPECT_EQ(parse_retry_after("Sun, 06 Nov 1994 08:00:00 GMT", kDate), 0);
  EXPECT_EQ(parse_retry_after("soon", kDate), -1);

  // A head with no ETag and no Last-Modified has an empty validator.
  ResponseHead video;
  video.content_type = "video/mp4";
  EXPECT_FALSE(video.is_web_page());
  EXPECT_EQ(video.validator(), "");
}

// A control character inside a value (carriage return, 0x01, tab, DEL) drops that value. The
// Last-Modified date then stands in, and when both are dropped the validator is empty. In the last
// row trailing space is trimmed from the ETag, which wins over the date.
TEST(ResponseHeadTest, ValidatorsWithControlCharactersAreDropped) {
  struct Case {
    const char* etag;
    const char* last_modified;
    const char* validator;
  };
  constexpr Case cases[] = {
      {"ETag: \"a\rX-Injected: 1\"", "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT",
       "Sun, 06 Nov 1994 08:49:37 GMT"},
      {"ETag: \"a\x01\"", "Last-Modified: Sun, 06 Nov\r1994 08:49:37 GMT", ""},
      {"ETag: \"a\tb\"", "Last-Modified: Sun, 06 Nov 1994\x7f", ""},
      {"ETag: \"a\" ", "Last-Modified: x", "\"a\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.etag);
    ResponseHead head;
    head.read_header(c.etag, 0);
    head.read_header(c.last_modified, 0);
    EXPECT_EQ(head.validator(), c.validator);
  }
}

// A known code gets its standard phrase after "HTTP <code>"; a code without one, such as 499, gets
// the number alone.
TEST(ResponseHeadTest, StatusTextsUseTheStandardNames) {
  EXPECT_EQ(status_text(403), "HTTP 403 Forbidden");
  EXPECT_EQ(status_text(503), "HTTP 503 Service Unavailable");
  EXPECT_EQ(status_text(304), "HTTP 304 Not Modified");
  EXPECT_EQ(status_text(499), "HTTP 499");
}

// The watch has a one-second window and a floor of 1024 bytes, and each step reports the running
// byte total at a time after start. The slow but steady case takes 2400 bytes in every second,
// which is above the floor. The trickle has only 4 bytes in its first whole second, so it is
// stalled at 1000 ms.
TEST(StallWatchTest, AStallIsFewerBytesThanTheLeastInAnyWholeWindow) {
  using std::chrono::milliseconds;
  const auto start = StallWatch::Clock::time_point{} + std::chrono::hours(1);
  struct Step {
    int at_ms;
    std::int64_t total;
    bool stalled;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"nothing for a whole window", {{500, 0, false}, {999, 0, false}, {1000, 0, true}}},
      {"enough early, then nothing",
       {{200, 5000, false}, {1000, 5000, false}, {1100, 5000, false}, {1300, 5000, true}}},
      {"slow but steady",
       {{250, 600, false},
        {500, 1200, false},
        {1000, 2400, false},
        {1500, 3600, false},
        {2000, 4800, false}}},
      {"a trickle", {{500, 2, false}, {1000, 4, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StallWatch watch(std::chrono::seconds(1), 1024, start);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.at_ms);
      const auto now = start + milliseconds(step.at_ms);
      watch.note(step.total, now);
      EXPECT_EQ(watch.stalled(now), step.stalled);
    }
  }
}

}  // namespace
}  // namespace pelmora
