#include "download/transfer_attempt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "download/failure_reasons.h"
#include "download/space_check.h"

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
  const std::unique_ptr<HttpClient> client = job.clients->make(job.stop, RequestRole::kStream);
  client->set_referer(job.referer);
  std::int64_t base = partial.on_disk;
  // Runs inside the client's transfer, so it reports through the result and never
  // throws.
  client->on_response([&](const ResponseHead& head) -> ReasonText {
    const ResponseDecision decision = decide_response(partial, range.from, head);
    if (decision.action == ResponseAction::kRefuse) {
      return decision.reason;
    }
    if (decision.action == ResponseAction::kAskForAll) {
      result.refit = true;
      return PELMORA_TEXT("pelmora::Reasons", "the answer does not fit the file on disk");
    }
    const bool append = decision.action == ResponseAction::kAppend;
    // The rest of the file must fit in the folder before a byte of it is written; the
    // bytes on disk stay when it does not. A new start frees them first, so either
    // way the file grows by its length less what is on disk.
    const std::int64_t stated = append ? head.content_range.total : head.content_length;
    if (ReasonText shortfall =
            folder_space_shortfall(job.folder, known_length({0, {}, stated}, job.head_size),
                                   partial.on_disk, job.free_space);
        !shortfall.empty()) {
      result.no_space = true;
      return shortfall;
    }
    if (append) {
      partial.length = head.content_range.total;
    } else {
      if ((result.file_error = cut_file(job.fd, 0)) != 0) {
        return file_error_reason(result.file_error, job.folder);
      }
      partial = PartialFile{0, head.validator(), head.content_length};
    }
    base = partial.on_disk;
    result.taken = true;
    hooks.taken(partial, url);
    if (base > 0) {
      hooks.progress(base, partial.length);
    }
    return {};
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
    result.error = failed.reason();
  }
  return result;
}

}  // namespace pelmora
