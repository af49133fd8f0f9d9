#include "download/stream_transfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "download/failure_reasons.h"
#include "net/http_client.h"

namespace pelmora {
namespace {

std::int64_t size_on_disk(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

// Empties the file, or cuts it to `at` bytes, so the next write goes there. Returns
// 0, or the errno of the failure.
int cut_file(int fd, std::int64_t at) {
  if (::ftruncate(fd, static_cast<off_t>(at)) != 0 ||
      ::lseek(fd, static_cast<off_t>(at), SEEK_SET) != static_cast<off_t>(at)) {
    return errno;
  }
  return 0;
}

}  // namespace

TransferResult run_transfer(const TransferJob& job, const TransferHooks& hooks) {
  using Outcome = TransferResult::Outcome;
  TransferResult result;
  result.partial = job.partial;
  result.url = job.url;
  PartialFile& partial = result.partial;
  bool address_worked = job.address_worked;
  AttemptState state;
  state.retries_allowed = job.network.retries;
  state.head_size = job.head_size;
  bool ask_for_all = false;
  auto end = [&result](Outcome outcome, std::string reason = {}) {
    result.outcome = outcome;
    result.reason = std::move(reason);
    return result;
  };

  for (;;) {
    if (hooks.stopped()) {
      return end(Outcome::kStopped);
    }
    const RangeRequest range = ask_for_all ? RangeRequest{} : next_request(partial);
    ask_for_all = false;
    if (range.from == 0 && partial.on_disk > 0) {
      // The bytes stay on disk until an answer with the whole file is taken.
      partial = PartialFile{partial.on_disk, {}, -1};
    }
    // Whatever lies past the bytes that count (a write cut short) goes first.
    if (const int error = cut_file(job.fd, partial.on_disk); error != 0) {
      return end(Outcome::kFailed, file_error_reason(error, job.folder));
    }
    state.asked_from = range.from;

    bool completed = false;
    HttpFailureDetails failure;
    std::string error;
    bool refit = false;  // the answer did not fit the range: ask for all of it at once
    int cut_error = 0;
    {
      HttpClient client(job.network);
      client.set_user_agent(job.user_agent);
      client.set_referer(job.referer);
      std::int64_t base = partial.on_disk;
      // Runs inside the client's transfer, so it reports through its result and never
      // throws.
      client.on_response([&](const ResponseHead& head) {
        const ResponseDecision decision = decide_response(partial, range.from, head);
        switch (decision.action) {
          case ResponseAction::kRefuse:
            return decision.reason;
          case ResponseAction::kAskForAll:
            refit = true;
            return std::string("the answer does not fit the file on disk");
          case ResponseAction::kStartAgain:
            if ((cut_error = cut_file(job.fd, 0)) != 0) {
              return file_error_reason(cut_error, job.folder);
            }
            partial = PartialFile{0, head.validator(), head.content_length};
            break;
          case ResponseAction::kAppend:
            partial.length = head.content_range.total;
            break;
        }
        base = partial.on_disk;
        address_worked = true;
        hooks.taken(partial, result.url);
        if (base > 0) {
          hooks.progress(base, partial.length);
        }
        return std::string();
      });
      client.on_work(
          [&](std::int64_t received) { hooks.progress(base + received, partial.length); });
      if (!hooks.track(&client)) {
        return end(Outcome::kStopped);
      }
      try {
        client.get_to_fd(result.url, job.fd, range);
        completed = true;
      } catch (const HttpError& failed) {
        failure = failed.details();
        error = failed.what();
      }
      hooks.track(nullptr);
    }
    partial.on_disk = size_on_disk(job.fd);
    if (cut_error != 0) {
      return end(Outcome::kFailed, file_error_reason(cut_error, job.folder));
    }
    if (refit) {
      ask_for_all = true;
      continue;
    }

    if (completed) {
      const CompletionCheck check = check_completion(partial, job.head_size);
      if (check.completion == Completion::kComplete) {
        return end(Outcome::kComplete);
      }
      if (check.completion == Completion::kWrong) {
        return end(Outcome::kFailed, check.reason);
      }
      // A body that ended short without an error (one that only the closing
      // connection ends) is an early close like any other.
      failure = HttpFailureDetails{HttpFailure::kClosedEarly};
      error = incomplete_reason(partial.on_disk, known_length(partial, job.head_size));
    }
    if (failure.kind == HttpFailure::kWrite) {
      return end(Outcome::kFailed, file_error_reason(failure.error_number, job.folder));
    }
    state.address_worked = address_worked;
    const FailureDecision decision = decide_failure(failure, error, partial, state);
    switch (decision.action) {
      case FailureAction::kStop:
        return end(Outcome::kStopped);
      case FailureAction::kComplete:
        partial.length = partial.on_disk;
        return end(Outcome::kComplete);
      case FailureAction::kAskForAll:
        ask_for_all = true;
        break;
      case FailureAction::kFail:
        return end(Outcome::kFailed, decision.reason);
      case FailureAction::kRetry:
        ++state.retries_done;
        if (!hooks.wait(decision.wait)) {
          return end(Outcome::kStopped);
        }
        break;
      case FailureAction::kRegrab: {
        ++state.retries_done;
        const std::optional<FreshStream> fresh = hooks.find_stream();
        if (!fresh) {
          return hooks.stopped() ? end(Outcome::kStopped) : end(Outcome::kFailed, error);
        }
        result.url = fresh->url;
        address_worked = false;
        // The new address serves the same file only when its length says so.
        ask_for_all = !(partial.length >= 0 && fresh->size == partial.length);
        break;
      }
    }
  }
}

}  // namespace pelmora
