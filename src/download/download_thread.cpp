#include "download/download_thread.h"

#include <chrono>
#include <exception>
#include <thread>

#include "download/end_states.h"
#include "download/failure_reasons.h"
#include "download/output_step.h"
#include "download/partial_records.h"
#include "download/stream_transfer.h"
#include "download/temporary_file.h"
#include "grab/stream_address.h"
#include "list/link_recognition.h"
#include "sys/file_ops.h"

namespace pelmora {
namespace {

// How long a Start waits for an earlier run of its item to let go of its file (it
// ends soon after its Stop) before it starts a new file instead.
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

// Opens the file and takes its lock once an earlier run that was stopped, which may
// still be ending, has let go of it; no file when it is missing or stays locked. The
// file is resumed by one run at a time, never written by two.
UniqueFd open_when_free(const std::string& path, const WorkerThread& self) {
  UniqueFd fd = open_existing_file(path);
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  while (fd && !lock_file(fd.get())) {
    if (self.terminated() || std::chrono::steady_clock::now() > deadline) {
      fd.reset();
      break;
    }
    std::this_thread::sleep_for(kLockPoll);
  }
  return fd;
}

}  // namespace

struct TDownloadThread::Ending {
  enum class Kind { kFinished, kFailed, kStopped };
  Kind kind = Kind::kFailed;
  std::string reason;  // for kFailed
};

class TDownloadThread::OpenFile {
 public:
  UniqueFd fd;
  std::string name;
  PartialFile partial;  // what an earlier run left in it
  // The bytes in it came from the item's stream address.
  bool address_worked = false;
};

std::shared_ptr<DownloadControl> TDownloadThread::create(std::shared_ptr<ItemList> items,
                                                         std::shared_ptr<MessageSink> messages,
                                                         const DownloadSetup& setup) {
  // The body owns the thread object and the shares of the list and the sink it refers
  // to, so all go when the body returns; the control block lives on in whoever holds it.
  auto thread = std::shared_ptr<TDownloadThread>(new TDownloadThread(*items, *messages, setup));
  auto control = std::make_shared<std::shared_ptr<DownloadControl>>();
  WorkerThread worker =
      WorkerThread::create([thread, control, items, messages](const WorkerThread& self) {
        thread->Execute(self, **control);
        // The control block holds the worker, which holds this body: let go of it here.
        control->reset();
      });
  *control = std::make_shared<DownloadControl>(worker);
  thread->id_ = worker.id();
  return *control;
}

std::string TDownloadThread::referer_for(std::int32_t server, const std::string& url) {
  if (server != kPelmoraServer) {
    return {};
  }
  const std::string_view domain = url.find(kPelmoraAlternateDomain) != std::string::npos
                                      ? kPelmoraAlternateDomain
                                      : kPelmoraDomain;
  return "https://" + std::string(domain) + "/";
}

bool TDownloadThread::write_item(const std::function<void(TItem&, RowTexts&)>& change) {
  if (item_gone_) {
    return false;
  }
  item_gone_ = !items_.modify_by_thread(id_, change);
  return !item_gone_;
}

void TDownloadThread::flush_row() {
  if (row_dirty_) {
    const RowTexts row = row_;
    write_item([&row](TItem&, RowTexts& texts) {
      texts.size = row.size;
      texts.progress = row.progress;
    });
    row_dirty_ = false;
  }
}

bool TDownloadThread::handle_work(std::int64_t on_disk) {
  row_dirty_ = on_work(counts_, item_size_, on_disk, row_) || row_dirty_;
  if (row_dirty_ && pacer_.due()) {
    flush_row();
  }
  return !item_gone_;
}

void TDownloadThread::Execute(const WorkerThread& self, DownloadControl& control) {
  counts_ = ProgressCounts{};

  std::optional<ItemList::Entry> entry = items_.entry_by_thread(id_);
  if (!entry) {
    return;
  }
  TItem item = entry->item;
  if (item.base_name.empty()) {
    item.base_name = item.filename;
  }
  item_size_ = item.size;
  // A Stop that came before this thread ran has already made the item ready again;
  // marking it downloading now would undo that Stop (and refuse the next Start), so
  // such a run ends as stopped at once. Stop raises the flag before it changes the
  // status, and the flag is read under the list's lock, so either this write sees the
  // flag or Stop's status change comes after it.
  bool stopped_before_start = false;
  if (!write_item([this, &item, &self, &stopped_before_start](TItem& target, RowTexts& texts) {
        target.base_name = item.base_name;
        stopped_before_start = self.terminated();
        if (stopped_before_start) {
          mark_stopped(target, texts);
        } else {
          mark_downloading(target, texts);
        }
        row_ = texts;
      }) ||
      stopped_before_start) {
    return;
  }

  // Whatever goes wrong, the item ends failed with the reason; nothing escapes the
  // worker to end the program.
  Ending ending;
  try {
    ending = download(self, control, item);
  } catch (const std::exception& error) {
    ending = {Ending::Kind::kFailed, error.what()};
  } catch (...) {
    ending = {Ending::Kind::kFailed, "the download ended with an unexpected error"};
  }

  // The end state goes out with whatever texts were computed but not yet written.
  const RowTexts row = row_;
  const bool stopped = self.terminated() || ending.kind == Ending::Kind::kStopped;
  write_item([&](TItem& target, RowTexts& texts) {
    texts.size = row.size;
    texts.progress = row.progress;
    if (stopped) {
      mark_stopped(target, texts);
    } else if (ending.kind == Ending::Kind::kFailed) {
      mark_failed(target, texts, ending.reason);
    } else {
      mark_finished(target, texts);
    }
  });
}

TDownloadThread::OpenFile TDownloadThread::open_file(const WorkerThread& self, const TItem& item) {
  OpenFile file;
  auto resumed = [&file, &item](const std::string& name, PartialFile partial) {
    file.name = name;
    const long long size = file_size(join_path(item.saveto, name));
    partial.on_disk = size > 0 ? size : 0;
    file.partial = std::move(partial);
    return std::move(file);
  };
  if (item.partial_kept && !item.filenamet.empty()) {
    file.fd = open_when_free(join_path(item.saveto, item.filenamet), self);
    if (file.fd) {
      file.address_worked = true;
      return resumed(item.filenamet, {0, item.validator, item.stated_length});
    }
  }
  const PartialRecords records(setup_.partials_folder);
  if (const std::optional<PartialRecord> record = records.find(item.link, item.saveto)) {
    file.fd = open_when_free(record->temporary, self);
    if (file.fd) {
      file.address_worked = record->stream == item.url;
      const std::string name = record->temporary.substr(record->temporary.rfind('/') + 1);
      return resumed(name, {0, record->validator, record->length});
    }
  }
  TemporaryFile created = create_temporary_file(item.saveto, random_temporary_name);
  if (created.fd) {
    lock_file(created.fd.get());
  }
  file.fd = std::move(created.fd);
  file.name = created.name;
  return file;
}

void TDownloadThread::save_record(const TItem& item, const std::string& name,
                                  const std::string& url, const PartialFile& partial) const {
  const PartialRecords records(setup_.partials_folder);
  records.save({item.link, url, join_path(item.saveto, name), partial.validator, partial.length});
}

TDownloadThread::Ending TDownloadThread::download(const WorkerThread& self,
                                                  DownloadControl& control, const TItem& item) {
  using Kind = Ending::Kind;
  if (const std::string problem = folder_problem(item.saveto); !problem.empty()) {
    return {Kind::kFailed, problem};
  }
  OpenFile file = open_file(self, item);
  if (!file.fd) {
    return {Kind::kFailed, file_error_reason(errno, item.saveto)};
  }
  const std::string name = file.name;
  const PartialFile opened = file.partial;
  write_item([&name, &opened](TItem& target, RowTexts&) {
    target.filenamet = name;
    target.partial_kept = true;
    target.validator = opened.validator;
    target.stated_length = opened.length;
  });
  save_record(item, name, item.url, file.partial);

  // A resumed file shows how far it got at once.
  if (file.partial.on_disk > 0) {
    const std::int64_t length = known_length(file.partial, item.size);
    on_work_begin(counts_, length);
    control.set_announced(length);
    control.set_received(file.partial.on_disk);
    handle_work(file.partial.on_disk);
    flush_row();
  }

  TransferJob job;
  job.url = item.url;
  job.user_agent = kUserAgent;
  job.referer = referer_for(item.server, item.url);
  job.network = setup_.network;
  job.folder = item.saveto;
  job.fd = file.fd.get();
  job.partial = file.partial;
  job.address_worked = file.address_worked && file.partial.on_disk > 0;
  job.head_size = item.size;

  TransferHooks hooks;
  hooks.track = [&control](HttpClient* client) {
    if (client == nullptr) {
      control.detach_client();
      return true;
    }
    return control.attach_client(*client);
  };
  hooks.stopped = [&self] { return self.terminated(); };
  hooks.taken = [this, &control, &item, &name](const PartialFile& partial, const std::string& url) {
    on_work_begin(counts_, partial.length);
    control.set_announced(partial.length);
    save_record(item, name, url, partial);
    write_item([&](TItem& target, RowTexts&) {
      target.url = url;
      target.validator = partial.validator;
      target.stated_length = partial.length;
    });
  };
  hooks.progress = [this, &control](std::int64_t on_disk, std::int64_t) {
    control.set_received(on_disk);
    if (!handle_work(on_disk)) {
      // Nobody can see this download any more: its item was removed or restarted.
      control.stop();
    }
  };
  hooks.wait = [this, &control](std::chrono::seconds wait) {
    return setup_.retry_wait ? setup_.retry_wait(control, wait) : control.pause(wait);
  };
  const bool hd = !item.url_hq.empty() && item.url == item.url_hq;
  hooks.find_stream = [this, &item, hd, &hooks]() -> std::optional<FreshStream> {
    std::optional<FreshStream> fresh =
        find_stream_again(item.link, item.url, hd, setup_.network, hooks.track);
    if (fresh) {
      write_item([&](TItem& target, RowTexts&) {
        if (hd) {
          target.url_hq = fresh->url;
        }
      });
    }
    return fresh;
  };

  const TransferResult result = run_transfer(job, hooks);
  // A close that reports an error means the file lacks data that was written.
  const bool closed = file.fd.reset();
  const int close_error = errno;
  if (item_gone_) {
    return {Kind::kStopped, {}};
  }
  if (self.terminated() || result.outcome == TransferResult::Outcome::kStopped) {
    return {Kind::kStopped, {}};
  }
  if (result.outcome == TransferResult::Outcome::kFailed) {
    return {Kind::kFailed, result.reason};
  }
  if (!closed) {
    return {Kind::kFailed, file_error_reason(close_error, item.saveto)};
  }

  row_.progress = "0%";
  row_dirty_ = true;
  flush_row();
  const ConversionResult output =
      finish_output(item, name, self, messages_, [this](const std::string& progress) {
        row_.progress = progress;
        row_dirty_ = true;
        if (pacer_.due()) {
          flush_row();
        }
      });
  const std::string final_name = output.filename;
  const bool kept = output.filename == name;
  write_item([&final_name, kept](TItem& target, RowTexts&) {
    target.filename = final_name;
    target.partial_kept = kept;
  });
  if (!kept) {
    PartialRecords(setup_.partials_folder).drop(item.link, item.saveto);
  }
  switch (output.outcome) {
    case ConversionOutcome::Finished:
      return {Kind::kFinished, {}};
    case ConversionOutcome::Stopped:
      return {Kind::kStopped, {}};
    case ConversionOutcome::Failed:
      return {Kind::kFailed, output.reason};
  }
  return {Kind::kFailed, output.reason};
}

}  // namespace pelmora
