#include "download/transfer_attempt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "download/failure_reasons.h"

namespace pelmora {

int cut_file(int fd, std::int64_t at) {
  if (::ftruncate(fd, static_cast<off_t>(at)) != 0 ||
      ::lseek(fd, static_cast<off_t>(at), SEEK_SET) != static_cast<off_t>(at)) {
    return errno;
  }
  return 0;
}

AttemptResult run_attempt(const TransferJob& job, const std::string& url, const RangeRequest& range,
                          PartialFile& partial, const TransferHooks& hooks) {
  AttemptResult result;
  const std::unique_ptr<HttpClient> client = job.clients->make(job.stop);
  client->set_referer(job.referer);
  std::int64_t base = partial.on_disk;
  // Runs inside the client's transfer, so it reports through the result and never
  // throws.
  client->on_response([&](const ResponseHead& head) {
    const ResponseDecision decision = decide_response(partial, range.from, head);
    switch (decision.action) {
      case ResponseAction::kRefuse:
        return decision.reason;
      case ResponseAction::kAskForAll:
        result.refit = true;
        return std::string("the answer does not fit the file on disk");
      case ResponseAction::kStartAgain:
        if ((result.file_error = cut_file(job.fd, 0)) != 0) {
          return file_error_reason(result.file_error, job.folder);
        }
        partial = PartialFile{0, head.validator(), head.content_length};
        break;
      case ResponseAction::kAppend:
        partial.length = head.content_range.total;
        break;
    }
    base = partial.on_disk;
    result.taken = true;
    hooks.taken(partial, url);
    if (base > 0) {
      hooks.progress(base, partial.length);
    }
    return std::string();
  });
  client->on_work([&](std::int64_t received) { hooks.progress(base + received, partial.length); });
  if (hooks.tick) {
    client->on_tick(hooks.tick);
  }
  try {
    client->get_to_fd(url, job.fd, range);
    result.completed = true;
  } catch (const HttpError& failed) {
    result.failure = failed.details();
    result.error = failed.what();
  }
  return result;
}

}  // namespace pelmora
