#include "download/download_thread.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <optional>

#include "download/end_states.h"
#include "download/failure_reasons.h"
#include "download/output_step.h"
#include "download/partial_records.h"
#include "download/split_transfer.h"
#include "download/stream_transfer.h"
#include "download/temporary_file.h"
#include "grab/request_identity.h"
#include "grab/stream_address.h"
#include "sys/file_ops.h"
#include "sys/sub_folder_walk.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;

// How long a Start waits for the earlier run of its item, stopped just before, to end
// and let go of its file; and how long a run waits for a file that another run holds
// before it downloads into a new file of its own.
constexpr auto kEarlierRunEnd = std::chrono::seconds(10);
constexpr auto kBusyWait = std::chrono::seconds(2);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

// Takes the lock of the open file once whoever holds it lets go; false when it stays
// locked for kBusyWait or a stop comes first.
bool lock_when_free(int fd, const WorkerThread& self) {
  const auto deadline = Clock::now() + kBusyWait;
  while (!lock_file(fd)) {
    if (Clock::now() > deadline || !wait_unless_stopped(self.stop_token(), kLockPoll)) {
      return false;
    }
  }
  return true;
}

// The unfinished download at `path` that `recorded` describes, open and locked, so
// that this run is its one writer until it lets go; no file when it is missing, not
// the program's own, stays locked, or no longer fits. Everything is checked once the
// lock is held, on the open file: until then another run may have written more into
// it, or finished it and given it its final name.
UniqueFd take_partial(const std::string& path, const PartialFile& recorded,
                      const WorkerThread& self) {
  UniqueFd fd = open_existing_file(path);
  if (!fd || !lock_when_free(fd.get(), self)) {
    return {};
  }
  const long long size = file_size(fd.get());
  if (size < 0 || !is_own_file(path, fd.get()) ||
      !fits_record(size, recorded.validator, recorded.length)) {
    return {};
  }
  return fd;
}

bool is_running(ItemState state) {
  return state == ItemState::kDownloading || state == ItemState::kConverting;
}

}  // namespace

struct TDownloadThread::Ending {
  enum class Kind { kFinished, kFailed, kStopped };
  Kind kind = Kind::kFailed;
  ReasonText reason;                               // for kFailed
  FailureCause cause = FailureCause::kUnexpected;  // for kFailed
};

class TDownloadThread::OpenFile {
 public:
  UniqueFd fd;
  std::string name;
  PartialFile partial;  // what an earlier run left in it
  // The pieces that several connections left in it; `partial.on_disk` then counts the
  // bytes from its start only.
  std::vector<Piece> pieces;
  // The bytes in it came from the item's stream address.
  bool address_worked = false;
};

WorkerThread TDownloadThread::create(std::shared_ptr<ItemList> items,
                                     std::shared_ptr<MessageSink> messages, DownloadSetup setup,
                                     WorkerThread earlier) {
  // The body owns the thread object and the shares of the list and the sink it refers
  // to, so all go when the body returns.
  auto thread = std::shared_ptr<TDownloadThread>(
      new TDownloadThread(*items, *messages, std::move(setup), std::move(earlier)));
  WorkerThread worker =
      WorkerThread::create([thread, items = std::move(items), messages = std::move(messages)](
                               const WorkerThread& self) { thread->Execute(self); });
  thread->id_ = worker.id();
  return worker;
}

bool TDownloadThread::write_item(const ItemList::Change& change) {
  if (item_gone_) {
    return false;
  }
  item_gone_ = !items_.modify_by_thread(id_, change);
  return !item_gone_;
}

void TDownloadThread::write_figures() {
  if (figures_.received >= 0) {
    rate_.add(TransferRate::Clock::now(), figures_.received);
  }
  figures_.speed = rate_.bytes_per_second();
  figures_.seconds_left = rate_.seconds_left(whole_length(figures_.total, item_size_));
  const ItemProgress figures = figures_;
  // A Stop has already given the item its end; the run's last counts do not undo it.
  write_item([&figures](TItem& item, ItemProgress& progress) {
    if (is_running(item.state)) {
      progress.received = figures.received;
      progress.total = figures.total;
      progress.percent = figures.percent;
      progress.speed = item.state == ItemState::kDownloading ? figures.speed : std::nullopt;
      progress.seconds_left =
          item.state == ItemState::kDownloading ? figures.seconds_left : std::nullopt;
      progress.connections = item.state == ItemState::kDownloading ? figures.connections : 0;
    }
  });
  figures_dirty_ = false;
}

void TDownloadThread::write_figures_when_due() {
  if (pacer_.due()) {
    write_figures();
  }
}

bool TDownloadThread::count(std::int64_t on_disk) {
  figures_dirty_ = on_work(counts_, item_size_, on_disk, figures_) || figures_dirty_;
  if (figures_.received != on_disk) {
    figures_.received = on_disk;
    figures_dirty_ = true;
  }
  if (figures_dirty_) {
    write_figures_when_due();
  }
  return !item_gone_;
}

void TDownloadThread::Execute(const WorkerThread& self) {
  std::optional<ItemList::Entry> entry = items_.entry_by_thread(id_);
  if (!entry) {
    return;
  }
  TItem item = entry->item;
  figures_ = entry->progress;
  if (!begin(self, item)) {
    return;
  }

  // Whatever goes wrong, the item ends failed with the reason; nothing escapes the
  // worker to end the program.
  Ending ending;
  try {
    ending = download(self, item);
  } catch (const std::exception& error) {
    ending = {Ending::Kind::kFailed, error.what(), FailureCause::kUnexpected};
  } catch (...) {
    ending = {Ending::Kind::kFailed,
              PELMORA_TEXT("pelmora::Reasons", "the download ended with an unexpected error")};
  }

  // The end state goes out with whatever figures were counted but not yet written.
  if (figures_dirty_) {
    write_figures();
  }
  const bool stopped = self.terminated() || ending.kind == Ending::Kind::kStopped;
  write_item([&](TItem& target, ItemProgress& progress) {
    progress.connections = 0;
    if (stopped) {
      // The share on disk that a stopped row shows comes from the run's last count,
      // which the paced writes may not have shown yet.
      if (figures_.received >= 0) {
        progress.received = figures_.received;
        progress.total = figures_.total;
      }
      mark_stopped(target, progress);
    } else if (ending.kind == Ending::Kind::kFailed) {
      mark_failed(target, progress, ending.reason, ending.cause);
    } else {
      mark_finished(target, progress);
    }
  });
}

bool TDownloadThread::begin(const WorkerThread& self, TItem& item) {
  if (item.base_name.empty()) {
    item.base_name = item.filename;
  }
  item_size_ = item.size;
  // A Stop that came before this thread ran has already given the item its end;
  // marking it downloading now would undo that Stop (and refuse the next Start), so
  // such a run ends as stopped at once. Stop trips the token before it changes the
  // state, and the token is read under the list's lock, so either this write sees the
  // stop or Stop's change comes after it.
  bool stopped_before_start = false;
  const bool found = write_item([&](TItem& target, ItemProgress& progress) {
    target.base_name = item.base_name;
    stopped_before_start = self.terminated();
    if (stopped_before_start) {
      mark_stopped(target, progress);
    } else {
      mark_downloading(target, progress);
    }
    figures_ = progress;
  });
  return found && !stopped_before_start;
}

ReasonText TDownloadThread::open_folder(const TItem& item) {
  folder_ = item.saveto;
  const std::string& below = item.sub_folders;
  if (below.empty()) {
    return {};
  }
  if (!item.saveto.ends_with(kPathSeparator + below)) {
    return file_error_reason(ENOENT, item.saveto);
  }
  std::string chosen = item.saveto.substr(0, item.saveto.size() - below.size() - 1);
  if (chosen.empty()) {
    chosen = std::string(1, kPathSeparator);
  }
  SubFolder walk = open_sub_folders(chosen, below);
  if (!walk.fd) {
    return sub_folder_reason(walk.error, walk.path);
  }
  folder_fd_ = std::move(walk.fd);
  folder_ = descriptor_path(folder_fd_.get());
  return {};
}

TDownloadThread::OpenFile TDownloadThread::open_file(const WorkerThread& self, const TItem& item) {
  if (earlier_) {
    earlier_.wait_finished(Clock::now() + kEarlierRunEnd);
  }
  OpenFile file;
  std::string note;
  const PartialRecords records(setup_.partials_folder);
  const std::optional<PartialRecord> record = records.find(item.link, item.saveto, &note);
  auto resume = [&file, &self, &record](const std::string& path, PartialFile partial) {
    file.fd = take_partial(path, partial, self);
    if (!file.fd) {
      return false;
    }
    file.name = path.substr(path.rfind(kPathSeparator) + 1);
    // A file that several connections wrote may have holes: only its record tells
    // which of its bytes are there.
    if (record && record->temporary == path && !record->pieces.empty()) {
      file.pieces = record->pieces;
      partial.on_disk = bytes_from_start(file.pieces);
    } else {
      partial.on_disk = file_size(file.fd.get());
    }
    file.partial = std::move(partial);
    return true;
  };
  if (item.partial_kept && is_temporary_name(item.filenamet) &&
      resume(join_path(folder_, item.filenamet), {0, item.validator, item.stated_length})) {
    file.address_worked = true;
    return file;
  }
  if (!note.empty()) {
    messages_.show_error(item.title + ": " + note);
  }
  // A record names its file right inside the save folder, which this run reaches
  // through its own path.
  if (record && resume(join_path(folder_, record->temporary.substr(
                                              record->temporary.rfind(kPathSeparator) + 1)),
                       {0, record->validator, record->length})) {
    file.address_worked = record->stream == item.url;
    return file;
  }
  // A run stopped while it waited for a file makes no new one.
  if (self.terminated()) {
    return file;
  }
  TemporaryFile created = create_temporary_file(folder_, random_temporary_name);
  if (created.fd) {
    lock_file(created.fd.get());
  }
  file.fd = std::move(created.fd);
  file.name = created.name;
  return file;
}

bool TDownloadThread::save_record(const TItem& item, const std::string& name,
                                  const std::string& url, const PartialFile& partial,
                                  const std::vector<Piece>& pieces) const {
  const PartialRecords records(setup_.partials_folder);
  return records.save(
      {item.link, url, join_path(item.saveto, name), partial.validator, partial.length, pieces});
}

TDownloadThread::Ending TDownloadThread::download(const WorkerThread& self, const TItem& item) {
  using Kind = Ending::Kind;
  if (ReasonText problem = open_folder(item); !problem.empty()) {
    return {Kind::kFailed, problem, FailureCause::kDisk};
  }
  if (ReasonText problem = folder_problem(item.saveto); !problem.empty()) {
    return {Kind::kFailed, problem, FailureCause::kDisk};
  }
  OpenFile file = open_file(self, item);
  if (self.terminated()) {
    return {Kind::kStopped, {}};
  }
  if (!file.fd) {
    return {Kind::kFailed, file_error_reason(errno, item.saveto), FailureCause::kDisk};
  }
  const PartialFile opened = file.partial;
  write_item([&file, &opened](TItem& target, ItemProgress&) {
    target.filenamet = file.name;
    target.partial_kept = true;
    target.validator = opened.validator;
    target.stated_length = opened.length;
  });
  save_record(item, file.name, item.url, file.partial, file.pieces);

  // A resumed file shows how far it got at once.
  const std::int64_t resumed = file.pieces.empty() ? file.partial.on_disk : bytes_done(file.pieces);
  if (resumed > 0) {
    const std::int64_t length = known_length(file.partial, item.size);
    on_work_begin(counts_, length);
    figures_.total = length;
    count(resumed);
    write_figures();
  }

  const TransferResult result = transfer(self, item, file);
  // A write that the file system could not complete shows here. The file stays open
  // and locked until it has its final name, so no other run takes it meanwhile.
  const bool flushed = flush_file(file.fd.get());
  const int flush_error = errno;
  if (item_gone_ || self.terminated() || result.outcome == TransferResult::Outcome::kStopped) {
    return {Kind::kStopped, {}};
  }
  if (result.outcome == TransferResult::Outcome::kFailed) {
    return {Kind::kFailed, result.reason, result.cause};
  }
  if (!flushed) {
    return {Kind::kFailed, file_error_reason(flush_error, item.saveto), FailureCause::kDisk};
  }
  return finish_file(self, item, file);
}

TransferResult TDownloadThread::transfer(const WorkerThread& self, const TItem& item,
                                         const OpenFile& file) {
  TransferJob job;
  job.url = item.url;
  job.referer = stream_referer(item.server, item.url);
  job.clients = setup_.clients.get();
  job.stop = self.stop_token();
  job.retries = setup_.clients->settings().retries;
  job.folder = folder_;
  job.fd = file.fd.get();
  job.partial = file.partial;
  job.address_worked = file.address_worked && file.partial.on_disk > 0;
  job.head_size = item.size;
  job.free_space = setup_.free_space;

  TransferHooks hooks;
  hooks.taken = [this, &item, &file](const PartialFile& partial, const std::string& url) {
    on_work_begin(counts_, partial.length);
    figures_.total = partial.length;
    save_record(item, file.name, url, partial, {});
    write_item([&](TItem& target, ItemProgress&) {
      target.url = url;
      target.validator = partial.validator;
      target.stated_length = partial.length;
    });
  };
  hooks.progress = [this, &self](std::int64_t on_disk, std::int64_t) {
    if (!count(on_disk)) {
      // Nobody can see this download any more: its item was removed or restarted.
      self.terminate();
    }
  };
  hooks.tick = [this] { write_figures_when_due(); };
  hooks.wait = [this, &self](const RetryPause& pause) { return wait_to_retry(self, pause); };
  const bool hd = !item.url_hq.empty() && item.url == item.url_hq;
  hooks.find_stream = [this, &item, hd, &self]() -> std::optional<FreshStream> {
    std::optional<FreshStream> fresh =
        find_stream_again(item.link, item.url, hd, *setup_.clients, self.stop_token());
    if (fresh && hd) {
      write_item([&fresh](TItem& target, ItemProgress&) { target.url_hq = fresh->url; });
    }
    return fresh;
  };
  const int connections = setup_.clients->settings().connections;
  // Pieces need a record that says which bytes the file holds; a file smaller than two
  // pieces is not worth splitting.
  const bool split =
      connections > 1 && !setup_.partials_folder.empty() &&
      (!file.pieces.empty() || known_length(file.partial, item.size) >= 2 * kSmallestPiece);
  if (split) {
    const SplitResult pieces = split_transfer(self, item, file, connections);
    switch (pieces.outcome) {
      case SplitResult::Outcome::kComplete:
        return {
            TransferResult::Outcome::kComplete, {}, FailureCause::kNone, pieces.partial, item.url};
      case SplitResult::Outcome::kStopped:
        return {
            TransferResult::Outcome::kStopped, {}, FailureCause::kNone, pieces.partial, item.url};
      case SplitResult::Outcome::kFailed:
        return {TransferResult::Outcome::kFailed, pieces.reason, pieces.cause, pieces.partial,
                item.url};
      case SplitResult::Outcome::kOneConnection:
        job.partial = pieces.partial;
        job.address_worked = job.address_worked && job.partial.on_disk > 0;
        break;
    }
  } else if (!file.pieces.empty()) {
    // One connection cuts the file to its bytes from the start; the record says so
    // first, so that it never claims bytes the file lost.
    const PartialFile& partial = file.partial;
    if (!save_record(item, file.name, item.url, partial,
                     {{0, partial.on_disk, std::max<std::int64_t>(partial.length, 1)}})) {
      return {TransferResult::Outcome::kFailed, file_error_reason(EIO, item.saveto),
              FailureCause::kDisk, partial, item.url};
    }
  }
  const HostConnections::Ticket connection = setup_.clients->host_connections().first(job.url);
  figures_.connections = 1;
  return run_transfer(job, hooks);
}

SplitResult TDownloadThread::split_transfer(const WorkerThread& self, const TItem& item,
                                            const OpenFile& file, int connections) {
  SplitJob job;
  job.url = item.url;
  job.referer = stream_referer(item.server, item.url);
  job.clients = setup_.clients.get();
  job.stop = self.stop_token();
  job.connections = connections;
  job.folder = item.saveto;
  job.fd = file.fd.get();
  job.partial = file.partial;
  job.pieces = file.pieces;
  job.free_space = setup_.free_space;

  SplitHooks hooks;
  hooks.taken = [this](const PartialFile& partial) {
    on_work_begin(counts_, partial.length);
    figures_.total = partial.length;
    write_item([&](TItem& target, ItemProgress&) {
      target.validator = partial.validator;
      target.stated_length = partial.length;
    });
  };
  hooks.progress = [this, &self](std::int64_t on_disk, int running) {
    figures_.connections = running;
    if (!count(on_disk)) {
      self.terminate();
    }
    write_figures_when_due();
  };
  hooks.save = [this, &item, &file](const PartialFile& partial, const std::vector<Piece>& pieces) {
    return save_record(item, file.name, item.url, partial, pieces);
  };
  return run_split_transfer(job, hooks);
}

bool TDownloadThread::wait_to_retry(const WorkerThread& self, const RetryPause& pause) {
  // Nothing arrives while the download waits to try again; its row says when the
  // next try comes and why.
  figures_.speed = 0.0;
  figures_.seconds_left.reset();
  figures_.retry = RetryFigures{pause.wait.count(), pause.retry, pause.retries, pause.reason};
  write_wait_figures();
  bool go_on = true;
  if (setup_.retry_wait) {
    go_on = setup_.retry_wait(self.stop_token(), pause.wait);
  } else {
    // The seconds left are counted down in the row, one second at a time.
    for (auto left = pause.wait; go_on && left > std::chrono::seconds(0);
         left -= std::chrono::seconds(1)) {
      figures_.retry->seconds_left = left.count();
      write_wait_figures();
      go_on = wait_unless_stopped(self.stop_token(), std::chrono::seconds(1));
    }
  }
  figures_.retry.reset();
  write_wait_figures();
  return go_on;
}

void TDownloadThread::write_wait_figures() {
  const ItemProgress figures = figures_;
  write_item([&figures](TItem& item, ItemProgress& progress) {
    if (item.state == ItemState::kDownloading) {
      progress.speed = figures.speed;
      progress.seconds_left = figures.seconds_left;
      progress.retry = figures.retry;
    }
  });
}

TDownloadThread::Ending TDownloadThread::finish_file(const WorkerThread& self, const TItem& item,
                                                     const OpenFile& file) {
  using Kind = Ending::Kind;
  const std::string& name = file.name;
  if (figures_dirty_) {
    write_figures();
  }
  write_item([](TItem& target, ItemProgress& progress) {
    if (target.state == ItemState::kDownloading) {
      mark_converting(target, progress);
    }
  });
  figures_.percent = 0;
  const ConversionResult output =
      finish_output(item, folder_, name, file.fd.get(), setup_.write_tags, self, messages_,
                    *setup_.separator, [this](std::int64_t percent) {
                      figures_.percent = percent;
                      figures_dirty_ = true;
                      write_figures_when_due();
                    });
  const std::string final_name = output.filename;
  const bool kept = output.filename == name;
  write_item([&final_name, kept](TItem& target, ItemProgress&) {
    target.filename = final_name;
    target.partial_kept = kept;
  });
  if (!kept) {
    PartialRecords(setup_.partials_folder)
        .drop(item.link, item.saveto, join_path(item.saveto, name));
  }
  switch (output.outcome) {
    case ConversionOutcome::Finished:
      return {Kind::kFinished, {}};
    case ConversionOutcome::Stopped:
      return {Kind::kStopped, {}};
    case ConversionOutcome::Failed:
      break;
  }
  return {Kind::kFailed, output.reason, output.cause};
}

}  // namespace pelmora
