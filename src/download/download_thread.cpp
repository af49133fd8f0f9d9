#include "download/download_thread.h"

#include "download/end_states.h"
#include "download/output_step.h"
#include "download/temporary_file.h"
#include "list/link_recognition.h"

namespace pelmora {
std::shared_ptr<DownloadControl> TDownloadThread::create(std::shared_ptr<ItemList> items,
                                                         std::shared_ptr<MessageSink> messages,
                                                         const NetworkSettings& network) {
  // The body owns the thread object and the shares of the list and the sink it refers
  // to, so all go when the body returns; the control block lives on in whoever holds it.
  auto thread = std::shared_ptr<TDownloadThread>(new TDownloadThread(*items, *messages, network));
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

void TDownloadThread::handle_work(std::int64_t count, HttpClient& client) {
  row_dirty_ = on_work(counts_, item_size_, count, row_) || row_dirty_;
  if (row_dirty_ && pacer_.due()) {
    flush_row();
    if (item_gone_) {
      // Nobody can see this download any more: its item was removed or restarted.
      client.abort();
    }
  }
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

  TemporaryFile file = create_temporary_file(item.saveto, random_temporary_name);
  bool failed = !file.fd;
  if (!failed) {
    const std::string name = file.name;
    write_item([&name](TItem& target, RowTexts&) { target.filenamet = name; });
    {
      HttpClient client(network_);
      client.set_user_agent(kUserAgent);
      client.on_response([this, &control](const ResponseHead& head) {
        on_work_begin(counts_, head.content_length);
        control.set_announced(head.content_length);
        return std::string();
      });
      client.on_work([this, &control, &client](std::int64_t count) {
        control.set_received(count);
        handle_work(count, client);
      });
      client.set_referer(referer_for(item.server, item.url));
      try {
        if (control.attach_client(client)) {
          client.get_to_fd(item.url, file.fd.get());
        }
      } catch (const HttpError&) {
        failed = true;
      }
      control.detach_client();
    }
    // A close that reports an error means the file lacks data that was written.
    failed = !file.fd.reset() || failed;
  }
  if (item_gone_) {
    return;
  }

  if (!self.terminated() && !failed) {
    row_.progress = "0%";
    row_dirty_ = true;
    flush_row();
    const ConversionResult output =
        finish_output(item, file.name, self, messages_, [this](const std::string& progress) {
          row_.progress = progress;
          row_dirty_ = true;
          if (pacer_.due()) {
            flush_row();
          }
        });
    failed = output.outcome == ConversionOutcome::Failed;
    const std::string final_name = output.filename;
    write_item([&final_name](TItem& target, RowTexts&) { target.filename = final_name; });
  }

  // The end state goes out with whatever texts were computed but not yet written.
  const RowTexts row = row_;
  const bool stopped = self.terminated();
  write_item([&](TItem& target, RowTexts& texts) {
    texts.size = row.size;
    texts.progress = row.progress;
    if (stopped) {
      mark_stopped(target, texts);
    } else if (failed) {
      mark_failed(target, texts);
    } else {
      mark_finished(target, texts);
    }
  });
}

}  // namespace pelmora
