// The rules of a download's attempts as tables of what is on disk and what the server
// answered, and the words of the reasons.
#include "download/transfer_policy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "download/failure_reasons.h"

namespace pelmora {
namespace {

// Builds a ResponseHead from a status, content type and length. The Content-Range value goes
// through parse_content_range, so the empty default yields a range that is not valid.
ResponseHead answer(long status, const char* type, std::int64_t length, const char* range = "",
                    const char* etag = "") {
  ResponseHead head;
  head.status = status;
  head.content_type = type;
  head.content_length = length;
  head.content_range = parse_content_range(range);
  head.etag = etag;
  return head;
}

// Each row is one answer to a request for bytes from asked_from onward, checked against what is
// already on disk. decide_response returns the action and, for a refusal, the words shown to the
// user.
TEST(TransferPolicyTest, WhatAnAnswerDoesToTheFileOnDisk) {
  using A = ResponseAction;
  struct Case {
    const char* name;
    PartialFile partial;
    std::int64_t asked_from;
    ResponseHead head;
    ResponseAction action;
    const char* reason;
  };
  const PartialFile none;
  // The PartialFile fields used here are the bytes on disk, the validator they were fetched under,
  // and the file's stated length, with -1 for unknown.
  const PartialFile half{500, "\"a\"", 1000};
  const PartialFile half_of_unknown{500, "\"a\"", -1};
  // A 206 is appended only when its range starts at the bytes on disk, its total is known and
  // matches the stated length (or the length was unknown), and any ETag it sends matches.
  // Otherwise the whole file is asked for again. A 200 always starts the file again, and a web
  // page is refused even as a 206.
  const std::vector<Case> cases{
      {"whole file", none, 0, answer(200, "video/mp4", 1000), A::kStartAgain, ""},
      {"whole file for a range", half, 500, answer(200, "video/mp4", 1000), A::kStartAgain, ""},
      {"web page", none, 0, answer(200, "text/html; charset=utf-8", 10), A::kRefuse,
       "the server sent a web page, not a video"},
      {"web page for a range", half, 500,
       answer(206, "TEXT/HTML", 500, "bytes 500-999/1000", "\"a\""), A::kRefuse,
       "the server sent a web page, not a video"},
      {"the rest", half, 500, answer(206, "video/mp4", 500, "bytes 500-999/1000", "\"a\""),
       A::kAppend, ""},
      {"the rest without validator", half, 500, answer(206, "video/mp4", 500, "bytes 500-999/1000"),
       A::kAppend, ""},
      {"the rest of a file of unknown length", half_of_unknown, 500,
       answer(206, "video/mp4", 500, "bytes 500-999/1000"), A::kAppend, ""},
      {"another part", half, 500, answer(206, "video/mp4", 600, "bytes 400-999/1000", "\"a\""),
       A::kAskForAll, ""},
      {"another length", half, 500, answer(206, "video/mp4", 1500, "bytes 500-1999/2000", "\"a\""),
       A::kAskForAll, ""},
      {"another version", half, 500, answer(206, "video/mp4", 500, "bytes 500-999/1000", "\"b\""),
       A::kAskForAll, ""},
      {"unknown total", half, 500, answer(206, "video/mp4", 500, "bytes 500-999/*", "\"a\""),
       A::kAskForAll, ""},
      {"no Content-Range", half, 500, answer(206, "video/mp4", 500), A::kAskForAll, ""},
      {"part when all was asked for", none, 0, answer(206, "video/mp4", 500, "bytes 0-499/1000"),
       A::kRefuse, "the server sent part of the file when all of it was asked for"},
      // Only 200 and 206 carry the file; other successes leave the disk alone.
      {"no content for a range", half, 500, answer(204, "video/mp4", -1), A::kRefuse,
       "the server answered HTTP 204 No Content, not a video"},
      {"a body of another kind", none, 0, answer(203, "video/mp4", 1000), A::kRefuse,
       "the server answered HTTP 203 Non-Authoritative Information, not a video"},
      {"a status without a name", half, 500, answer(299, "video/mp4", 500), A::kRefuse,
       "the server answered HTTP 299, not a video"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ResponseDecision decision = decide_response(c.partial, c.asked_from, c.head);
    EXPECT_EQ(decision.action, c.action);
    EXPECT_EQ(decision.reason, c.reason);
  }
}

// next_request asks from the bytes on disk, with their validator as If-Range, only when there are
// bytes and a validator. With no bytes or an empty validator it asks from 0.
TEST(TransferPolicyTest, TheRestIsAskedForOnlyWhenItsVersionIsKnown) {
  EXPECT_EQ(next_request({}).from, 0);
  const RangeRequest rest = next_request({500, "\"a\"", 1000});
  EXPECT_EQ(rest.from, 500);
  EXPECT_EQ(rest.if_range, "\"a\"");
  EXPECT_EQ(next_request({500, "", 1000}).from, 0);
  // A validator that would put a line of its own into the request counts as none.
  for (const char* validator : {"\"a\rX-Injected: 1\"", "\"a\n\"", "\"a\x7f\"", "\"a\tb\""}) {
    SCOPED_TRACE(validator);
    // A carriage return, line feed, DEL or tab inside the validator makes the request start from 0
    // with no If-Range.
    const RangeRequest request = next_request({500, validator, 1000});
    EXPECT_EQ(request.from, 0);
    EXPECT_EQ(request.if_range, "");
  }
}

// The bytes on disk are compared with the stated length first, and with the HEAD size only when no
// length was stated. A HEAD size of 0 counts as unknown, and zero bytes on disk is wrong even when
// the stated length is 0.
TEST(TransferPolicyTest, FinishedMeansTheWholeStatedLength) {
  using C = Completion;
  struct Case {
    const char* name;
    PartialFile partial;
    std::int64_t head_size;
    Completion completion;
    const char* reason;
  };
  // In the last row 1536 bytes is shown as 1.5 KB, while 1000, being under 1024, stays in bytes.
  const std::vector<Case> cases{
      {"whole", {1000, "", 1000}, -1, C::kComplete, ""},
      {"short of the stated length", {500, "", 1000}, -1, C::kShort, ""},
      {"short of the HEAD's size", {500, "", -1}, 1000, C::kShort, ""},
      {"the stated length wins over the HEAD's", {1000, "", 1000}, 2000, C::kComplete, ""},
      {"no length anywhere", {500, "", -1}, -1, C::kComplete, ""},
      {"HEAD said 0 (unknown)", {500, "", -1}, 0, C::kComplete, ""},
      {"nothing", {0, "", -1}, -1, C::kWrong, "the server sent an empty file"},
      {"nothing of nothing", {0, "", 0}, -1, C::kWrong, "the server sent an empty file"},
      {"more than stated",
       {1536, "", 1000},
       -1,
       C::kWrong,
       "the server sent 1.5 KB, more than the 1000 B it stated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompletionCheck check = check_completion(c.partial, c.head_size);
    EXPECT_EQ(check.completion, c.completion);
    EXPECT_EQ(check.reason, c.reason);
  }
}

TEST(TransferPolicyTest, WhatFollowsAFailedAttempt) {
  using F = FailureAction;
  using K = HttpFailure;
  struct Case {
    const char* name;
    HttpFailureDetails details;
    AttemptState state;
    FailureAction action;
    int wait;
    const char* reason;
  };
  // The first two fields are retries done and retries allowed, as the named assignments further
  // down show. The third field is what separates worked from first, and it decides whether a 403
  // leads to kRegrab or to a failure.
  const AttemptState first{0, 5, false, 0, -1};
  const AttemptState worked{0, 5, true, 512, -1};
  const AttemptState last{5, 5, true, 512, -1};
  const AttemptState none{0, 0, true, 512, -1};
  // Retry n waits 1, 2, 4, 8 and then 16 seconds, so 2 retries done gives 4 and 5 done gives 16. A
  // Retry-After takes the place of that wait, capped at 60, so 600 becomes 60. Once retries done
  // reach retries allowed the attempt fails. An early close then reports the bytes on disk (512 of
  // 1024, shown as 0.5 of 1.0 KB), while other kinds pass on the given error text.
  const std::vector<Case> cases{
      {"stop", {K::kAborted}, first, F::kStop, 0, "stopped"},
      {"refused connection", {K::kConnect}, first, F::kRetry, 1, ""},
      {"third retry", {K::kClosedEarly}, {2, 5, true, 512, -1}, F::kRetry, 4, ""},
      {"sixth retry", {K::kStalled}, {5, 9, true, 512, -1}, F::kRetry, 16, ""},
      {"reset after the last retry",
       {K::kClosedEarly},
       last,
       F::kFail,
       0,
       "incomplete (0.5 of 1.0 KB)"},
      {"reset with no retries", {K::kClosedEarly}, none, F::kFail, 0, "incomplete (0.5 of 1.0 KB)"},
      {"stall after the last retry", {K::kStalled}, last, F::kFail, 0, "the error"},
      {"server error", {K::kStatus, 500}, first, F::kRetry, 1, ""},
      {"busy with Retry-After", {K::kStatus, 503, 7}, first, F::kRetry, 7, ""},
      {"too many with a long Retry-After", {K::kStatus, 429, 600}, first, F::kRetry, 60, ""},
      {"request time-out", {K::kStatus, 408}, first, F::kRetry, 1, ""},
      {"busy after the last retry", {K::kStatus, 503}, last, F::kFail, 0, "the error"},
      {"expired", {K::kStatus, 403}, worked, F::kRegrab, 0, ""},
      {"expired 401", {K::kStatus, 401}, worked, F::kRegrab, 0, ""},
      {"expired 404", {K::kStatus, 404}, worked, F::kRegrab, 0, ""},
      {"expired 410", {K::kStatus, 410}, worked, F::kRegrab, 0, ""},
      {"403 from an address that never worked", {K::kStatus, 403}, first, F::kFail, 0, "the error"},
      {"expired after the last retry", {K::kStatus, 403}, last, F::kFail, 0, "the error"},
      {"bad request", {K::kStatus, 400}, worked, F::kFail, 0, "the error"},
      {"range past a whole file", {K::kStatus, 416, -1, 512}, worked, F::kComplete, 0, ""},
      {"range past another length", {K::kStatus, 416, -1, 2048}, worked, F::kAskForAll, 0, ""},
      {"416 without a range", {K::kStatus, 416, -1, 512}, first, F::kFail, 0, "the error"},
      {"write failure", {K::kWrite, 0, -1, -1, ENOSPC}, first, F::kFail, 0, "the error"},
      {"refused answer", {K::kRefused}, first, F::kFail, 0, "the error"},
      {"TLS", {K::kNetwork}, first, F::kFail, 0, "the error"},
  };
  const PartialFile partial{512, "\"a\"", 1024};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PartialFile on_disk = partial;
    // For the 416 rows the stated length is set to unknown, so the outcome comes from the values
    // the failure carries. A fourth detail of 512, equal to the bytes on disk, means complete;
    // 2048 means asking for all. The row with first, which holds 0 in its fourth field, fails.
    if (c.details.status == 416) {
      on_disk.length = -1;
    }
    const FailureDecision decision = decide_failure(c.details, "the error", on_disk, c.state);
    EXPECT_EQ(decision.action, c.action);
    EXPECT_EQ(decision.wait.count(), c.wait);
    EXPECT_EQ(decision.reason, c.reason);
  }
}

// With the retries used up every kind fails, and the cause sorts it. Connection, network, stall
// and early-close failures are network causes, a status or a refused answer is the server's, and a
// write error is the disk's.
TEST(TransferPolicyTest, AFailureCarriesTheCauseOfItsRequest) {
  using K = HttpFailure;
  using enum FailureCause;
  struct Case {
    HttpFailureDetails details;
    FailureCause cause;
  };
  const std::vector<Case> cases{
      {{K::kConnect}, kNetwork},    {{K::kNetwork}, kNetwork},
      {{K::kStalled}, kNetwork},    {{K::kClosedEarly}, kNetwork},
      {{K::kStatus, 503}, kServer}, {{K::kStatus, 404}, kServer},
      {{K::kRefused}, kServer},     {{K::kWrite, 0, -1, -1, ENOSPC}, kDisk},
  };
  // Only the retry counts are set; the other fields keep AttemptState's defaults.
  AttemptState last;
  last.retries_done = 5;
  last.retries_allowed = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.details.kind));
    const FailureDecision decision = decide_failure(c.details, "the error", {512, "", 1024}, last);
    EXPECT_EQ(decision.action, FailureAction::kFail);
    EXPECT_EQ(decision.cause, c.cause);
  }
}

// Retry n waits min(2^(n-1), 16) seconds. A Retry-After of 0 or more replaces that wait, capped at
// 60 seconds.
TEST(TransferPolicyTest, WaitsDoubleUpTo16AndRetryAfterUpTo60) {
  const int expected[] = {1, 2, 4, 8, 16, 16, 16};
  for (int retry = 1; retry <= 7; ++retry) {
    EXPECT_EQ(retry_wait(retry, -1).count(), expected[retry - 1]) << retry;
  }
  EXPECT_EQ(retry_wait(3, 0).count(), 0);
  EXPECT_EQ(retry_wait(1, 45).count(), 45);
  EXPECT_EQ(retry_wait(1, 3600).count(), 60);
}

// Sizes use 1024-based units with one decimal, and both figures of an incomplete reason take the
// unit of the total. So 3<<29 bytes is 1.5 GB beside 3.0 GB, and 100 of 500 stays in whole bytes.
TEST(FailureReasonsTest, ReasonsInTheUsersWords) {
  EXPECT_EQ(incomplete_reason(1 << 20, 2 << 20), "incomplete (1.0 of 2.0 MB)");
  EXPECT_EQ(incomplete_reason(100, 500), "incomplete (100 of 500 B)");
  EXPECT_EQ(incomplete_reason(1536, -1), "incomplete (1.5 KB, length unknown)");
  EXPECT_EQ(incomplete_reason(3LL << 29, 3LL << 30), "incomplete (1.5 of 3.0 GB)");
  // Full-disk and quota errors give the same words. Access and read-only errors also match each
  // other, and they name the folder.
  EXPECT_EQ(file_error_reason(ENOSPC, "/v"), "disk full");
  EXPECT_EQ(file_error_reason(EDQUOT, "/v"), "disk full");
  EXPECT_EQ(file_error_reason(EACCES, "/v"), "no permission to write in /v");
  EXPECT_EQ(file_error_reason(EROFS, "/v"), "no permission to write in /v");
  EXPECT_EQ(file_error_reason(ENOENT, "/v"), "folder not found");
  EXPECT_EQ(rename_reason("clip.flv"), "could not rename to clip.flv");

  // folder_problem accepts an existing folder. It gives "folder not found" for a missing path, for
  // an empty path and for an existing file that is not a folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  EXPECT_EQ(folder_problem(folder.string()), "");
  EXPECT_EQ(folder_problem((folder / "pelmora-no-such-folder").string()), "folder not found");
  EXPECT_EQ(folder_problem(""), "folder not found");
  EXPECT_EQ(folder_problem("/proc/self/status"), "folder not found");
}

}  // namespace
}  // namespace pelmora
