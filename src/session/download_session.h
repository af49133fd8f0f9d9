// One run of a front end: the download list with the Add command and the list
// commands on it, the grabs and downloads in flight, the queue of downloads that wait
// for their turn, the speed limit of all downloads, the network settings, the records
// of unfinished downloads, and the shutdown that stops them all and waits for them.
// The window and pelmora-dl are two views of one session: they hand it commands and
// hear of every change of the list through ItemEvents; they never reach the workers,
// the grabs or an HTTP client themselves.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "download/download_thread.h"
#include "download/space_check.h"
#include "list/item.h"
#include "list/item_events.h"
#include "session/add_front_end.h"
#include "sys/worker_thread.h"
#include "util/decimal_separator.h"
#include "util/message_sink.h"
#include "util/network_settings.h"

namespace pelmora {

class DownloadQueue;
class GrabControl;
class HttpClientFactory;
class ItemList;

class DownloadSession {
 public:
  using Clock = std::chrono::steady_clock;

  struct Setup {
    NetworkSettings network;
    // Where the records of unfinished downloads are kept across runs; empty keeps none.
    std::string partials_folder;
    // How a download waits before it tries again; empty waits for the time asked.
    RetryWait retry_wait;
    // Where every client comes from; empty makes one from `network`. Tests hand in
    // their own.
    std::shared_ptr<HttpClientFactory> clients;
    // The list the session runs on; empty makes a new one. Tests hand in a list they
    // arrange items in.
    std::shared_ptr<ItemList> items;
    // The free space of a save folder, which a download compares with what is still
    // to come before it writes; empty asks the system. Tests hand in their own.
    FreeSpace free_space;
  };

  // The folder of the records of unfinished downloads under the user's state folder.
  static std::string default_partials_folder();

  // The messages of grabs and downloads go to the sink; workers share it, so it lives
  // as long as they run.
  DownloadSession(Setup setup, std::shared_ptr<MessageSink> messages);
  // Stops every grab and download; they end on their own, sharing what they use.
  ~DownloadSession();
  DownloadSession(const DownloadSession&) = delete;
  DownloadSession& operator=(const DownloadSession&) = delete;

  // The receiver of the list's events; see ItemList::set_events.
  void set_events(ItemEvents* events);
  // The network settings of the grabs and downloads that start from now on.
  void set_network(NetworkSettings network);
  // The decimal separator of the session's numbers now; its rows are drawn with it.
  char decimal_separator() const { return separator_->get(); }

  // The Add command for the typed text: the link is recognised and checked, its page
  // grabbed with the front end's wait, the item listed with the front end's choices,
  // and started at once when they ask for autostart.
  AddResult add(const std::string& typed, AddFrontEnd& front_end);
  // The Add command in two halves, for a front end that grabs several pages at once:
  // grab_page recognises and checks the link and starts its grab without waiting;
  // on_end (when given) is called from the grab's worker once the grab has ended,
  // also after a stop. list_grabbed then lists the item with the choices, or drops
  // it and says why; it starts nothing, autostart or not. Both run on the thread
  // that issues the session's other commands.
  StartedGrab grab_page(const std::string& typed, std::function<void()> on_end);
  AddResult list_grabbed(ItemKey key, const AddChoices& choices);
  // The items of a list kept from an earlier run, listed again when they pass the
  // checks of a live item (their temporary files resume only when the records of
  // unfinished downloads name them); an item whose link is listed already is left
  // out. Queued items come back queued and enter the queue in list order, so set the
  // parallel limit first. Returns the keys of the listed ones.
  std::vector<ItemKey> restore(std::vector<ItemView> kept);

  // Start on a ready, failed or stopped item: it downloads in a new worker, at once
  // or, beyond the parallel limit, queued until its turn. Returns the run identifier,
  // or 0 when nothing was started.
  std::uint32_t start(ItemKey key);
  // Stop on a running or queued item: it is stopped at once (a queued one leaves the
  // queue); its worker ends soon after.
  void stop(ItemKey key);
  // Remove on an item that is not running: its own unfinished temporary file is
  // deleted, the record of it dropped, and the item leaves the list. False when the
  // item does not allow Remove (running, or no video) or is gone. A file the program
  // did not create is never touched, and a file that another run writes (it holds the
  // file's lock) stays with its record for that run.
  bool remove(ItemKey key);
  // Gives up every grab and stops every download, queued ones included; nothing waits.
  void stop_all();
  // Ends the session's work as the program ends: gives up every grab, stops every
  // running download and starts nothing more. Queued items stay queued, so a kept
  // list saved afterwards brings them back queued. Nothing waits.
  void close();

  // How many downloads run at once; 0 (the default) is no limit. Items started beyond
  // it wait in Start order in state kQueued. A change takes effect at once: a higher
  // limit starts waiting items, a lower one lets running downloads finish. Whatever
  // the limit, no more run than the open files of the process can hold; the others
  // wait in the queue.
  void set_parallel_limit(int limit);
  int parallel_limit() const;
  // The speed limit of all downloads together, in bytes per second; 0 (the default) is
  // none. The running downloads share it fairly and follow a change within a fraction
  // of a second. Pages and HEAD requests are not limited.
  void set_rate_limit(std::int64_t bytes_per_second);
  std::int64_t rate_limit() const;
  // Whether the files that downloads started from now on convert into carry the
  // video's title, its page address and the date (the default); false writes none.
  void set_file_tags(bool write);
  bool file_tags() const;
  // Waits until every grab and download has ended or the deadline passed; true when
  // all ended.
  bool wait_all(Clock::time_point deadline) const;
  // Waits until the run with this identifier has ended or the deadline passed; true
  // when it ended (also when it is not known).
  bool wait_run(std::uint32_t run_id, Clock::time_point deadline) const;

  // The listed items, in list order.
  std::vector<ItemView> items() const;
  std::optional<ItemView> item(ItemKey key) const;

 private:
  // A run of the item enters the queue: a ready item when `restored` is false, a
  // queued one from a kept list when it is true. Returns its identifier, or 0 when the
  // item was neither.
  std::uint32_t begin_run(ItemKey key, bool restored);
  // Gives up every grab and stops the downloads that run; queued ones stay queued.
  void stop_running();
  WorkerThread download(std::uint32_t run_id) const;

  const std::shared_ptr<ItemList> items_;
  const std::shared_ptr<MessageSink> messages_;
  const std::shared_ptr<HttpClientFactory> clients_;
  const std::string partials_folder_;
  const RetryWait retry_wait_;
  const FreeSpace free_space_;
  // The downloads that fit at once in the open files the process may hold.
  const std::shared_ptr<DecimalSeparator> separator_ = std::make_shared<DecimalSeparator>();
  const std::shared_ptr<DownloadQueue> queue_;
  // Whether downloads started from now on tag the files they convert into.
  std::atomic<bool> file_tags_{true};
  mutable std::mutex mutex_;
  // Every download that has not ended, queued ones included.
  std::map<std::uint32_t, WorkerThread> downloads_;
  // The grabs that may still run, the latest last. A grab given up with Stop may take
  // a moment to end; the session's end stops and waits for all of them.
  std::vector<std::shared_ptr<GrabControl>> grabs_;
};

}  // namespace pelmora
