#include "cli/cli_session.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "cli/save_folder.h"
#include "download/add_command.h"
#include "download/end_states.h"
#include "download/failure_reasons.h"
#include "download/list_commands.h"
#include "download/partial_records.h"
#include "download/transfer_rate.h"
#include "grab/request_identity.h"
#include "net/network_settings.h"
#include "sys/file_ops.h"
#include "sys/user_folders.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kRedrawInterval{200};
constexpr std::chrono::milliseconds kPollInterval{5};
// How long stopped downloads get to end before the program leaves without them.
constexpr std::chrono::seconds kStopGrace{10};

// Prints the core's messages through the display. Workers share it and may outlive
// the run, so the run closes it before the display goes.
class DisplaySink : public MessageSink {
 public:
  explicit DisplaySink(ProgressDisplay& display) : display_(&display) {}
  void show_error(const std::string& text) override {
    std::lock_guard lock(mutex_);
    if (display_ != nullptr) {
      display_->message(text);
    }
  }
  // Drops every later message.
  void close() {
    std::lock_guard lock(mutex_);
    display_ = nullptr;
  }

 private:
  std::mutex mutex_;
  ProgressDisplay* display_;
};

struct Tracked {
  ItemKey key = 0;
  std::shared_ptr<DownloadControl> control;
  TransferRate rate;
  bool reported = false;  // its path went to out
  bool told = false;      // its reason went to the display
};

// The run's list and downloads; the workers share the list and the sink.
struct Session {
  Session(ProgressDisplay& display, const NetworkSettings& network)
      : items(std::make_shared<ItemList>()),
        sink(std::make_shared<DisplaySink>(display)),
        commands(items, sink,
                 {std::make_shared<HttpClientFactory>(network, std::string(kUserAgent)),
                  PartialRecords::folder_in(state_folder()),
                  {}}) {}
  std::shared_ptr<ItemList> items;
  std::shared_ptr<DisplaySink> sink;
  ListCommands commands;
  std::vector<Tracked> tracked;
  // The latest grab; an interrupt stops it.
  std::shared_ptr<GrabControl> grab = std::make_shared<GrabControl>();
  // The error of the first path line that could not be written; 0 while none failed.
  int output_error = 0;
};

std::optional<ItemList::Entry> entry_of(const Session& session, ItemKey key) {
  const std::optional<std::size_t> index = session.items->index_of(key);
  return index ? session.items->entry_at(*index) : std::nullopt;
}

DownloadView view_of(const std::optional<ItemList::Entry>& entry, Tracked& tracked) {
  DownloadView view;
  const std::shared_ptr<DownloadControl>& control = tracked.control;
  if (!entry || !control) {
    view.state = DownloadView::State::kFailed;
    return view;
  }
  view.title = entry->item.title;
  view.progress = entry->row.progress;
  view.received = control->received();
  view.total = control->announced() > 0 ? control->announced() : entry->item.size;
  tracked.rate.add(Clock::now(), view.received);
  view.speed = tracked.rate.bytes_per_second();
  view.seconds_left = tracked.rate.seconds_left(view.total);
  if (!control->worker().finished()) {
    view.state = DownloadView::State::kRunning;
  } else if (entry->item.status == kStatusFinished) {
    view.state = DownloadView::State::kFinished;
  } else if (entry->row.progress == kFailedProgress) {
    view.state = DownloadView::State::kFailed;
  } else {
    view.state = DownloadView::State::kStopped;
  }
  return view;
}

// Redraws, prints the paths of newly finished downloads and tells whether all ended.
bool refresh(Session& session, ProgressDisplay& display, std::FILE* out) {
  std::vector<DownloadView> views;
  bool all_ended = true;
  for (Tracked& tracked : session.tracked) {
    const std::optional<ItemList::Entry> entry = entry_of(session, tracked.key);
    views.push_back(view_of(entry, tracked));
    const DownloadView& view = views.back();
    all_ended = all_ended && view.state != DownloadView::State::kRunning;
    // A finished view always has its entry.
    if (view.state == DownloadView::State::kFinished && !tracked.reported) {
      const TItem& item = entry->item;
      const int error = display.output_line(out, join_path(item.saveto, item.filename));
      if (session.output_error == 0) {
        session.output_error = error;
      }
      tracked.reported = true;
    }
    // Every other end says why, also when quiet.
    const bool unfinished =
        view.state == DownloadView::State::kFailed || view.state == DownloadView::State::kStopped;
    if (unfinished && entry && !tracked.told) {
      display.message(entry->item.title + ": " + entry->row.reason);
      tracked.told = true;
    }
  }
  display.update(views);
  return all_ended;
}

std::size_t ended_count(const Session& session) {
  std::size_t ended = 0;
  for (const Tracked& tracked : session.tracked) {
    ended += tracked.control->worker().finished() ? 1 : 0;
  }
  return ended;
}

// Waits until the redraw is due or one more download ended, whichever comes first,
// so the program leaves as soon as its last download ends.
void wait_for_next_end(const Session& session) {
  const std::size_t ended = ended_count(session);
  const Clock::time_point deadline = Clock::now() + kRedrawInterval;
  while (Clock::now() < deadline && ended_count(session) == ended) {
    std::this_thread::sleep_for(kPollInterval);
  }
}

// The command line's part in the Add command: it waits for the grab as the window's
// wait dialog does, redrawing the downloads meanwhile and giving up on interrupt, and
// starts every added item unless interrupted.
class CliAdd : public AddFrontEnd {
 public:
  CliAdd(Session& session, AddChoices choices, const std::atomic<bool>& interrupted,
         ProgressDisplay& display, std::FILE* out)
      : session_(session),
        choices_(std::move(choices)),
        interrupted_(interrupted),
        display_(display),
        out_(out) {}

  void wait_for_grab(const std::shared_ptr<GrabControl>& grab) override {
    session_.grab = grab;
    Clock::time_point next_redraw = Clock::now();
    while (!grab->grab_done.load(std::memory_order_acquire)) {
      if (interrupted_.load()) {
        grab->stop();
        return;
      }
      if (Clock::now() >= next_redraw) {
        refresh(session_, display_, out_);
        next_redraw = Clock::now() + kRedrawInterval;
      }
      // The grab raises grab_done just before its worker ends, so waiting for the end
      // returns as soon as the grab is over.
      grab->grab_thread.wait_finished(Clock::now() + kPollInterval);
    }
  }

  AddChoices choices() override {
    AddChoices choices = choices_;
    choices.autostart = !interrupted_.load();
    return choices;
  }

  void row_added(std::size_t) override {}

 private:
  Session& session_;
  AddChoices choices_;
  const std::atomic<bool>& interrupted_;
  ProgressDisplay& display_;
  std::FILE* out_;
};

// The settings of every request of the run: the environment's, read here once, and
// the options'.
NetworkSettings network_settings(const CliOptions& options) {
  NetworkSettings network = network_settings_from_environment();
  network.stall_seconds = options.stall_timeout;
  network.retries = options.retries;
  if (!options.proxy.empty()) {
    ProxySettings& proxy = network.proxy;
    proxy.enabled = true;
    const std::size_t colon = options.proxy.rfind(':');
    proxy.server = options.proxy.substr(0, colon);
    proxy.port = options.proxy.substr(colon + 1);
    proxy.username = options.proxy_user;
    const char* password = std::getenv("PELMORA_PROXY_PASSWORD");
    proxy.password = password != nullptr ? password : "";
  }
  return network;
}

}  // namespace

int run_cli(const CliOptions& options, const std::atomic<bool>& interrupted,
            ProgressDisplay& display, std::FILE* out) {
  const NetworkSettings network = network_settings(options);
  AddChoices choices;
  choices.format = options.format;
  choices.saveto = options.output.empty() ? default_save_folder() : options.output;
  choices.prefer_hd = options.hd;
  // Nothing is fetched for a folder that cannot take the files.
  if (const std::string problem = folder_problem(choices.saveto); !problem.empty()) {
    display.message("pelmora-dl: cannot save into " + choices.saveto + ": " + problem);
    return 1;
  }

  Session session(display, network);
  CliAdd front_end(session, choices, interrupted, display, out);
  bool all_added = true;
  for (const std::string& url : options.urls) {
    if (interrupted.load()) {
      all_added = false;
      break;
    }
    const AddResult added = run_add(url, session.items, session.sink, session.commands, front_end);
    if (added.run_id != 0) {
      session.tracked.push_back({session.items->entry_at(*added.index)->key,
                                 session.commands.download(added.run_id),
                                 {}});
    } else {
      all_added = false;
    }
  }

  while (!interrupted.load() && !refresh(session, display, out)) {
    wait_for_next_end(session);
  }
  if (interrupted.load()) {
    for (const Tracked& tracked : session.tracked) {
      if (const std::optional<std::size_t> index = session.items->index_of(tracked.key)) {
        session.commands.stop(*index);
      }
    }
  }
  const Clock::time_point grace_end = Clock::now() + kStopGrace;
  session.commands.wait_all(grace_end);
  session.grab->grab_thread.wait_finished(grace_end);
  refresh(session, display, out);
  // A worker that has not ended keeps its share of the list and the sink; from here
  // on the sink no longer reaches the display.
  session.sink->close();

  bool all_finished = all_added && !interrupted.load();
  for (const Tracked& tracked : session.tracked) {
    all_finished = all_finished && tracked.reported;
  }
  // The files are there; only telling where failed, which the caller must still hear.
  if (session.output_error != 0) {
    display.message(
        "pelmora-dl: the paths of finished files could not be written to standard output: " +
        std::string(std::strerror(session.output_error)));
    all_finished = false;
  }
  return all_finished ? 0 : 1;
}

}  // namespace pelmora
