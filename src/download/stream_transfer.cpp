#include "download/stream_transfer.h"

#include <algorithm>

#include "download/failure_reasons.h"
#include "download/transfer_attempt.h"
#include "sys/file_ops.h"

namespace pelmora {
namespace {

// What the transfer carries from one attempt to the next.
struct Course {
  TransferResult result;
  AttemptState state;
  bool address_worked = false;
  bool ask_for_all = false;  // the next attempt asks for the whole file
};

// How an attempt that ended without an error left the file, as a failure when it is
// short, so the retry policy treats it like an early close.
std::optional<TransferResult::Outcome> judge_completed(const TransferJob& job, Course& course,
                                                       AttemptResult& attempt) {
  PartialFile& partial = course.result.partial;
  const CompletionCheck check = check_completion(partial, job.head_size);
  if (check.completion == Completion::kComplete) {
    return TransferResult::Outcome::kComplete;
  }
  if (check.completion == Completion::kWrong) {
    course.result.reason = check.reason;
    course.result.cause = FailureCause::kServer;
    return TransferResult::Outcome::kFailed;
  }
  attempt.failure = HttpFailureDetails{HttpFailure::kClosedEarly};
  attempt.error = incomplete_reason(partial.on_disk, known_length(partial, job.head_size));
  return std::nullopt;
}

// Carries out the retry policy's decision on a failed attempt; an outcome when the
// transfer ends with it.
std::optional<TransferResult::Outcome> follow_policy(const TransferJob& job,
                                                     const TransferHooks& hooks, Course& course,
                                                     const AttemptResult& attempt) {
  using Outcome = TransferResult::Outcome;
  PartialFile& partial = course.result.partial;
  course.state.address_worked = course.address_worked;
  const FailureDecision decision =
      decide_failure(attempt.failure, attempt.error, partial, course.state);
  switch (decision.action) {
    case FailureAction::kStop:
      return Outcome::kStopped;
    case FailureAction::kComplete:
      partial.length = partial.on_disk;
      return Outcome::kComplete;
    case FailureAction::kAskForAll:
      course.ask_for_all = true;
      return std::nullopt;
    case FailureAction::kFail:
      course.result.reason = decision.reason;
      course.result.cause = decision.cause;
      return Outcome::kFailed;
    case FailureAction::kRetry:
      ++course.state.retries_done;
      return hooks.wait({decision.wait, course.state.retries_done, course.state.retries_allowed,
                         attempt.error})
                 ? std::nullopt
                 : std::optional(Outcome::kStopped);
    case FailureAction::kRegrab: {
      ++course.state.retries_done;
      const std::optional<FreshStream> fresh = hooks.find_stream();
      if (!fresh) {
        // The address expired and the page no longer leads to the stream.
        course.result.reason = attempt.error;
        course.result.cause = FailureCause::kServer;
        return job.stop.stop_requested() ? Outcome::kStopped : Outcome::kFailed;
      }
      course.result.url = fresh->url;
      course.address_worked = false;
      // The new address serves the same file only when its length says so.
      course.ask_for_all = !(partial.length >= 0 && fresh->size == partial.length);
      return std::nullopt;
    }
  }
  return Outcome::kFailed;
}

}  // namespace

TransferResult run_transfer(const TransferJob& job, const TransferHooks& hooks) {
  using Outcome = TransferResult::Outcome;
  Course course;
  course.result.partial = job.partial;
  course.result.url = job.url;
  course.address_worked = job.address_worked;
  course.state.retries_allowed = job.retries;
  course.state.head_size = job.head_size;
  PartialFile& partial = course.result.partial;
  auto end = [&course](Outcome outcome) {
    course.result.outcome = outcome;
    if (outcome != Outcome::kFailed) {
      course.result.reason.clear();
      course.result.cause = FailureCause::kNone;
    }
    return course.result;
  };

  for (;;) {
    if (job.stop.stop_requested()) {
      return end(Outcome::kStopped);
    }
    const RangeRequest range = course.ask_for_all ? RangeRequest{} : next_request(partial);
    course.ask_for_all = false;
    if (range.from == 0 && partial.on_disk > 0) {
      // The bytes stay on disk until an answer with the whole file is taken.
      partial = PartialFile{partial.on_disk, {}, -1};
    }
    // Whatever lies past the bytes that count (a write cut short) goes first.
    if (const int error = cut_file(job.fd, partial.on_disk); error != 0) {
      course.result.reason = file_error_reason(error, job.folder);
      course.result.cause = FailureCause::kDisk;
      return end(Outcome::kFailed);
    }
    course.state.asked_from = range.from;

    AttemptResult attempt = run_attempt(job, course.result.url, range, partial, hooks);
    course.address_worked = course.address_worked || attempt.taken;
    partial.on_disk = std::max<std::int64_t>(file_size(job.fd), 0);
    if (attempt.file_error != 0) {
      course.result.reason = file_error_reason(attempt.file_error, job.folder);
      course.result.cause = FailureCause::kDisk;
      return end(Outcome::kFailed);
    }
    if (attempt.no_space) {
      course.result.reason = attempt.error;
      course.result.cause = FailureCause::kDisk;
      return end(Outcome::kFailed);
    }
    if (attempt.refit) {
      course.ask_for_all = true;
      continue;
    }
    if (attempt.completed) {
      if (const std::optional<Outcome> outcome = judge_completed(job, course, attempt)) {
        return end(*outcome);
      }
    }
    if (attempt.failure.kind == HttpFailure::kWrite) {
      course.result.reason = file_error_reason(attempt.failure.error_number, job.folder);
      course.result.cause = FailureCause::kDisk;
      return end(Outcome::kFailed);
    }
    if (const std::optional<Outcome> outcome = follow_policy(job, hooks, course, attempt)) {
      return end(*outcome);
    }
  }
}

}  // namespace pelmora
