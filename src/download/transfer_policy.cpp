#include "download/transfer_policy.h"

#include <algorithm>

#include "download/failure_reasons.h"
#include "grab/http_failure_cause.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

constexpr std::int64_t kLongestRetryAfter = 60;
constexpr int kLongestBackoffStep = 4;  // 2^4 = 16 s

bool transient(const HttpFailureDetails& details) {
  switch (details.kind) {
    case HttpFailure::kConnect:
    case HttpFailure::kClosedEarly:
    case HttpFailure::kStalled:
      return true;
    case HttpFailure::kStatus:
      return details.status >= 500 || details.status == 408 || details.status == 429;
    default:
      return false;
  }
}

bool expired_address(long status) {
  return status == 401 || status == 403 || status == 404 || status == 410;
}

}  // namespace

RangeRequest next_request(const PartialFile& partial) {
  // Without a validator nothing tells that the rest still belongs to the bytes on
  // disk, so the whole file is asked for; one with a control character cannot go into
  // a request and counts as none.
  if (partial.on_disk > 0 && !partial.validator.empty() &&
      !has_control_characters(partial.validator)) {
    return {partial.on_disk, partial.validator};
  }
  return {};
}

ResponseDecision decide_response(const PartialFile& partial, std::int64_t asked_from,
                                 const ResponseHead& head) {
  if (head.is_web_page()) {
    return {ResponseAction::kRefuse, std::string(kWebPageReason)};
  }
  // Only these two answers carry the file's bytes; any other success says something
  // else (no content, a copy changed on the way, a report) and leaves the disk alone.
  if (head.status == 200) {
    return {ResponseAction::kStartAgain, {}};
  }
  if (head.status != 206) {
    return {ResponseAction::kRefuse, no_video_answer_reason(head.status)};
  }
  const ContentRange& range = head.content_range;
  if (asked_from == 0) {
    return {ResponseAction::kRefuse,
            PELMORA_TEXT("pelmora::Reasons",
                         "the server sent part of the file when all of it was asked for")};
  }
  const bool fits = range.valid && range.first == asked_from && range.total > 0 &&
                    (partial.length < 0 || range.total == partial.length);
  // A server that ignored If-Range may still show which version it sent.
  const std::string sent = head.validator();
  const bool same_version = sent.empty() || sent == partial.validator;
  if (!fits || !same_version) {
    return {ResponseAction::kAskForAll, {}};
  }
  return {ResponseAction::kAppend, {}};
}

std::int64_t known_length(const PartialFile& partial, std::int64_t head_size) {
  if (partial.length >= 0) {
    return partial.length;
  }
  return head_size > 0 ? head_size : -1;
}

CompletionCheck check_completion(const PartialFile& partial, std::int64_t head_size) {
  if (partial.on_disk == 0) {
    return {Completion::kWrong, std::string(kEmptyFileReason)};
  }
  const std::int64_t length = known_length(partial, head_size);
  if (length < 0 || partial.on_disk == length) {
    return {Completion::kComplete, {}};
  }
  if (partial.on_disk < length) {
    return {Completion::kShort, {}};
  }
  return {Completion::kWrong, oversize_reason(partial.on_disk, length)};
}

FailureDecision decide_failure(const HttpFailureDetails& details, const ReasonText& error,
                               const PartialFile& partial, const AttemptState& state) {
  if (details.kind == HttpFailure::kAborted) {
    return {FailureAction::kStop, {}, std::string(kStoppedReason)};
  }
  if (details.kind == HttpFailure::kStatus && details.status == 416 && state.asked_from > 0) {
    // The range starts at or past the end: the file on disk is whole when the total
    // the server states is what is on disk, else it no longer fits.
    const bool whole = details.range_total == partial.on_disk &&
                       (partial.length < 0 || partial.length == partial.on_disk);
    return {whole ? FailureAction::kComplete : FailureAction::kAskForAll, {}, {}};
  }
  const bool retries_left = state.retries_done < state.retries_allowed;
  if (transient(details)) {
    if (retries_left) {
      return {FailureAction::kRetry, retry_wait(state.retries_done + 1, details.retry_after), {}};
    }
    if (details.kind == HttpFailure::kClosedEarly) {
      return {FailureAction::kFail,
              {},
              incomplete_reason(partial.on_disk, known_length(partial, state.head_size)),
              FailureCause::kNetwork};
    }
    return {FailureAction::kFail, {}, error, failure_cause(details)};
  }
  if (details.kind == HttpFailure::kStatus && expired_address(details.status) &&
      state.address_worked && retries_left) {
    return {FailureAction::kRegrab, {}, {}};
  }
  return {FailureAction::kFail, {}, error, failure_cause(details)};
}

std::chrono::seconds retry_wait(int retry, std::int64_t retry_after) {
  if (retry_after >= 0) {
    return std::chrono::seconds(std::min(retry_after, kLongestRetryAfter));
  }
  return std::chrono::seconds(1LL << std::clamp(retry - 1, 0, kLongestBackoffStep));
}

}  // namespace pelmora
