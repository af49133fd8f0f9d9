// One run of a front end: the download list with the Add command and the list
// commands on it, the grabs and downloads in flight, the network settings, the
// records of unfinished downloads, and the shutdown that stops them all and waits for
// them. The window and pelmora-dl are two views of one session: they hand it commands
// and hear of every change of the list through ItemEvents; they never reach the
// workers, the grabs or an HTTP client themselves.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "download/download_slots.h"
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
  // out. Returns the keys of the listed ones.
  std::vector<ItemKey> restore(std::vector<ItemView> kept);

  // Start on a ready, failed or stopped item: it downloads in a new worker. Returns
  // the run identifier, or 0 when nothing was started.
  std::uint32_t start(ItemKey key);
  // Stop on a running item: it is stopped at once; its worker ends soon after.
  void stop(ItemKey key);
  // Remove on an item that is not running: its own unfinished temporary file is
  // deleted, the record of it dropped, and the item leaves the list. False when the
  // item does not allow Remove (running, or no video) or is gone. A file the program
  // did not create is never touched, and a file that another run writes (it holds the
  // file's lock) stays with its record for that run.
  bool remove(ItemKey key);
  // Gives up every grab and stops every download; nothing waits.
  void stop_all();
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
  WorkerThread download(std::uint32_t run_id) const;

  const std::shared_ptr<ItemList> items_;
  const std::shared_ptr<MessageSink> messages_;
  const std::shared_ptr<HttpClientFactory> clients_;
  const std::string partials_folder_;
  const RetryWait retry_wait_;
  const FreeSpace free_space_;
  // The downloads that fit at once in the open files the process may hold.
  const std::shared_ptr<DownloadSlots> slots_;
  const std::shared_ptr<DecimalSeparator> separator_ = std::make_shared<DecimalSeparator>();
  mutable std::mutex mutex_;
  std::map<std::uint32_t, WorkerThread> downloads_;
  // The grabs that may still run, the latest last. A grab given up with Stop may take
  // a moment to end; the session's end stops and waits for all of them.
  std::vector<std::shared_ptr<GrabControl>> grabs_;
};

}  // namespace pelmora
