#include "session/download_session.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "download/add_command.h"
#include "download/download_thread.h"
#include "download/end_states.h"
#include "download/kept_item.h"
#include "download/partial_records.h"
#include "download/temporary_file.h"
#include "grab/grab_control.h"
#include "grab/pelmora_grab_thread.h"
#include "grab/request_identity.h"
#include "list/enable_buttons.h"
#include "list/item_list.h"
#include "net/http_client_factory.h"
#include "session/download_queue.h"
#include "session/open_file_room.h"
#include "sys/file_ops.h"
#include "sys/open_file_limit.h"
#include "sys/user_folders.h"

namespace pelmora {
namespace {

// How long Remove waits for the item's last run, stopped just before, to end; it
// ends within moments of its Stop, and the caller may be the window's thread.
constexpr auto kRunEnd = std::chrono::seconds(2);

std::shared_ptr<HttpClientFactory> factory_for(const DownloadSession::Setup& setup) {
  return setup.clients ? setup.clients
                       : std::make_shared<HttpClientFactory>(setup.network, program_user_agents());
}

}  // namespace

std::string DownloadSession::default_partials_folder() {
  return PartialRecords::folder_in(state_folder());
}

DownloadSession::DownloadSession(Setup setup, std::shared_ptr<MessageSink> messages)
    : items_(setup.items ? setup.items : std::make_shared<ItemList>()),
      messages_(std::move(messages)),
      clients_(factory_for(setup)),
      partials_folder_(std::move(setup.partials_folder)),
      retry_wait_(std::move(setup.retry_wait)),
      free_space_(std::move(setup.free_space)),
      queue_(std::make_shared<DownloadQueue>(items_,
                                             downloads_within_open_files(open_file_limit()))) {}

DownloadSession::~DownloadSession() {
  items_->set_events(nullptr);
  stop_all();
}

void DownloadSession::set_events(ItemEvents* events) {
  items_->set_events(events);
}

void DownloadSession::set_network(NetworkSettings network) {
  clients_->set_settings(std::move(network));
}

AddResult DownloadSession::add(const std::string& typed, AddFrontEnd& front_end) {
  const StartedGrab started = grab_page(typed, {});
  if (!started.accepted) {
    AddResult refused;
    refused.cause = started.cause;
    return refused;
  }
  front_end.wait_for_grab(*started.grab);
  const AddChoices choices = front_end.choices();
  AddResult result = list_grabbed(started.key, choices);
  if (result.key == 0) {
    return result;
  }
  front_end.row_added(result.key);
  if (choices.autostart) {
    result.run_id = start(result.key);
  }
  return result;
}

StartedGrab DownloadSession::grab_page(const std::string& typed, std::function<void()> on_end) {
  const AddRequest request = begin_add(typed, *items_, *messages_);
  StartedGrab started;
  started.accepted = request.accepted;
  started.cause = request.cause;
  if (!request.accepted) {
    return started;
  }
  started.key = request.key;
  // start_grab clears grab_done before the grab runs, so a grab that ends at once is
  // not missed.
  std::shared_ptr<GrabControl> grab =
      start_grab(items_, messages_, clients_, request.key, std::move(on_end));
  {
    std::lock_guard lock(mutex_);
    // Grabs that have ended need no stop at the session's end.
    std::erase_if(grabs_, [](const std::shared_ptr<GrabControl>& ended) {
      return ended->grab_thread.finished();
    });
    grabs_.push_back(grab);
  }
  started.grab.emplace(grab);
  return started;
}

AddResult DownloadSession::list_grabbed(ItemKey key, const AddChoices& choices) {
  const FinishedAdd finished = finish_add(*items_, key, choices);
  AddResult result;
  result.accepted = true;
  if (!finished.index) {
    result.cause = finished.cause;
    result.reason = finished.reason;
    return result;
  }
  result.key = key;
  return result;
}

std::vector<ItemKey> DownloadSession::restore(std::vector<ItemView> kept) {
  const PartialRecords records(partials_folder_);
  std::set<std::string> links;
  for (const ItemView& listed : items_->snapshot()) {
    links.insert(listed.item.link);
  }
  std::vector<ItemKey> keys;
  for (ItemView& view : kept) {
    // A link is listed once, as the Add command sees to.
    if (restore_kept_item(view.item, view.progress, records) &&
        links.insert(view.item.link).second) {
      const bool queued = view.item.state == ItemState::kQueued;
      keys.push_back(items_->append_listed(std::move(view.item), std::move(view.progress)));
      if (queued) {
        begin_run(keys.back(), true);
      }
    }
  }
  return keys;
}

std::uint32_t DownloadSession::start(ItemKey key) {
  const std::optional<ItemView> view = items_->entry_of(key);
  if (!view || view->item.status() != kStatusReady) {
    return 0;
  }
  return begin_run(key, false);
}

std::uint32_t DownloadSession::begin_run(ItemKey key, bool restored) {
  const std::optional<ItemView> view = items_->entry_of(key);
  if (!view) {
    return 0;
  }
  // The item's earlier run, when Stop ended it just now, may still hold its file.
  const WorkerThread worker = TDownloadThread::create(
      items_, messages_,
      DownloadSetup{clients_, partials_folder_, retry_wait_, separator_, free_space_},
      download(view->item.thread_id));
  const std::uint32_t run_id = worker.id();
  bool entered = false;
  bool runs_now = false;
  // The queue is entered under the list's lock, so a queued item has its run's
  // identifier before the queue can start it.
  items_->update(key, [&](TItem& item, ItemProgress& progress) {
    const bool startable = restored ? item.state == ItemState::kQueued && item.thread_id == 0
                                    : item.status() == kStatusReady;
    if (!startable) {
      return;
    }
    entered = true;
    item.thread_id = run_id;
    runs_now = queue_->enter(worker);
    if (runs_now) {
      mark_downloading(item, progress);
    } else {
      mark_queued(item, progress);
    }
  });
  if (!entered) {
    return 0;
  }
  {
    std::lock_guard lock(mutex_);
    // Downloads that ended are forgotten here; their items keep their identifiers,
    // which no later thread receives.
    std::erase_if(downloads_, [](const auto& entry) { return entry.second.finished(); });
    downloads_.emplace(run_id, worker);
  }
  if (runs_now) {
    queue_->run(worker);
  }
  return run_id;
}

void DownloadSession::stop(ItemKey key) {
  const std::optional<ItemView> view = items_->entry_of(key);
  if (!view || view->item.status() != kStatusDownloading) {
    return;
  }
  download(view->item.thread_id).terminate();
  // The download may have ended between the look above and this change; an item it
  // already marked finished or failed keeps that state.
  items_->update(key, [](TItem& item, ItemProgress& progress) {
    if (item.status() == kStatusDownloading) {
      mark_stopped(item, progress);
    }
  });
  queue_->withdraw(view->item.thread_id);
}

bool DownloadSession::remove(ItemKey key) {
  const std::optional<ItemView> view = items_->entry_of(key);
  if (!view || !enable_buttons(view->item).remove) {
    return false;
  }
  const TItem& item = view->item;
  if (item.partial_kept && is_temporary_name(item.filenamet)) {
    // The item's last run, when Stop ended it just now, lets go of the file as it ends.
    download(item.thread_id).wait_finished(Clock::now() + kRunEnd);
    const std::string path = join_path(item.saveto, item.filenamet);
    // A file that another run writes is its own now: the file and the record stay.
    if (remove_own_file(path) || errno != EWOULDBLOCK) {
      PartialRecords(partials_folder_).drop(item.link, item.saveto, path);
    }
  }
  if (const std::optional<std::size_t> index = items_->index_of(key)) {
    items_->remove_at(*index);
  }
  return true;
}

void DownloadSession::stop_all() {
  // Queued items first, so that no download that ends meanwhile lets one of them start.
  for (const ItemView& view : items_->snapshot()) {
    if (view.item.state == ItemState::kQueued) {
      stop(view.key);
    }
  }
  stop_running();
}

void DownloadSession::close() {
  // The workers of queued items never run, so nothing waits for them.
  const std::vector<std::uint32_t> waiting = queue_->close();
  {
    std::lock_guard lock(mutex_);
    for (const std::uint32_t run_id : waiting) {
      downloads_.erase(run_id);
    }
  }
  stop_running();
}

void DownloadSession::stop_running() {
  std::vector<std::shared_ptr<GrabControl>> grabs;
  std::vector<WorkerThread> downloads;
  {
    std::lock_guard lock(mutex_);
    grabs = grabs_;
    for (const auto& [run_id, worker] : downloads_) {
      downloads.push_back(worker);
    }
  }
  for (const std::shared_ptr<GrabControl>& grab : grabs) {
    grab->stop();
  }
  for (const WorkerThread& worker : downloads) {
    worker.terminate();
  }
  for (const ItemView& view : items_->snapshot()) {
    if (view.item.state == ItemState::kDownloading || view.item.state == ItemState::kConverting) {
      stop(view.key);
    }
  }
}

void DownloadSession::set_parallel_limit(int limit) {
  queue_->set_limit(limit);
}

int DownloadSession::parallel_limit() const {
  return queue_->limit();
}

void DownloadSession::set_rate_limit(std::int64_t bytes_per_second) {
  clients_->rate_budget().set_rate(bytes_per_second);
}

std::int64_t DownloadSession::rate_limit() const {
  return clients_->rate_budget().rate();
}

bool DownloadSession::wait_all(Clock::time_point deadline) const {
  std::vector<WorkerThread> workers;
  {
    std::lock_guard lock(mutex_);
    for (const std::shared_ptr<GrabControl>& grab : grabs_) {
      workers.push_back(grab->grab_thread);
    }
    for (const auto& [run_id, worker] : downloads_) {
      workers.push_back(worker);
    }
  }
  return std::all_of(workers.begin(), workers.end(), [deadline](const WorkerThread& worker) {
    return worker.wait_finished(deadline);
  });
}

bool DownloadSession::wait_run(std::uint32_t run_id, Clock::time_point deadline) const {
  return download(run_id).wait_finished(deadline);
}

std::vector<ItemView> DownloadSession::items() const {
  std::vector<ItemView> listed = items_->snapshot();
  std::erase_if(listed, [](const ItemView& view) { return !view.listed(); });
  return listed;
}

std::optional<ItemView> DownloadSession::item(ItemKey key) const {
  std::optional<ItemView> view = items_->entry_of(key);
  return view && view->listed() ? view : std::nullopt;
}

WorkerThread DownloadSession::download(std::uint32_t run_id) const {
  std::lock_guard lock(mutex_);
  const auto found = downloads_.find(run_id);
  return found != downloads_.end() ? found->second : WorkerThread();
}

}  // namespace pelmora
