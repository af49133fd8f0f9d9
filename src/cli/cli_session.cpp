#include "cli/cli_session.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "cli/save_folder.h"
#include "download/failure_reasons.h"
#include "list/row_texts.h"
#include "session/download_session.h"
#include "sys/file_ops.h"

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

// Wakes the run's loop whenever a download ends, so the program leaves as soon as its
// last download has ended.
class EndSignal : public ItemEvents {
 public:
  void item_added(const ItemView&) override {}
  void item_changed(const ItemView&) override {}
  void item_removed(ItemKey) override {}
  void item_ended(const ItemView&) override {
    {
      std::lock_guard lock(mutex_);
      ++ends_;
    }
    changed_.notify_all();
  }
  // Waits until the deadline or the next end after `seen` ends.
  void wait(std::size_t seen, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [&] { return ends_ != seen; });
  }
  std::size_t ends() {
    std::lock_guard lock(mutex_);
    return ends_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t ends_ = 0;
};

struct Tracked {
  ItemKey key = 0;
  bool reported = false;  // its path went to out
  bool told = false;      // its reason went to the display
};

// The run's session and what it printed of each download.
struct Run {
  Run(ProgressDisplay& display, const NetworkSettings& network)
      : sink(std::make_shared<DisplaySink>(display)),
        session({network, DownloadSession::default_partials_folder(), {}, {}, {}}, sink) {
    session.set_events(&ends);
  }
  ~Run() { session.set_events(nullptr); }
  std::shared_ptr<DisplaySink> sink;
  EndSignal ends;
  DownloadSession session;
  std::vector<Tracked> tracked;
  // The error of the first path line that could not be written; 0 while none failed.
  int output_error = 0;
};

DownloadView::State view_state(ItemState state) {
  switch (state) {
    case ItemState::kFinished:
      return DownloadView::State::kFinished;
    case ItemState::kFailed:
      return DownloadView::State::kFailed;
    case ItemState::kStopped:
      return DownloadView::State::kStopped;
    case ItemState::kGrabbing:
    case ItemState::kReady:
    case ItemState::kQueued:
      return DownloadView::State::kWaiting;
    case ItemState::kDownloading:
    case ItemState::kConverting:
      break;
  }
  return DownloadView::State::kRunning;
}

DownloadView view_of(const std::optional<ItemView>& item, char separator) {
  DownloadView view;
  if (!item) {
    view.state = DownloadView::State::kFailed;
    return view;
  }
  view.title = item->item.title;
  view.state = view_state(item->item.state);
  view.progress = row_texts(*item, separator).progress;
  view.separator = separator;
  view.received = std::max<std::int64_t>(item->progress.received, 0);
  view.total = item->length();
  view.speed = item->progress.speed;
  view.seconds_left = item->progress.seconds_left;
  return view;
}

// Redraws, prints the paths of newly finished downloads and the reasons of the others,
// and tells whether all ended.
bool refresh(Run& run, ProgressDisplay& display, std::FILE* out) {
  std::vector<DownloadView> views;
  bool all_ended = true;
  for (Tracked& tracked : run.tracked) {
    const std::optional<ItemView> item = run.session.item(tracked.key);
    views.push_back(view_of(item, run.session.decimal_separator()));
    all_ended = all_ended && (!item || is_end_state(item->item.state));
    if (!item) {
      continue;
    }
    if (item->item.state == ItemState::kFinished && !tracked.reported) {
      const int error = display.output_line(out, join_path(item->item.saveto, item->item.filename));
      if (run.output_error == 0) {
        run.output_error = error;
      }
      tracked.reported = true;
    }
    // Every other end says why, also when quiet.
    const bool unfinished =
        item->item.state == ItemState::kFailed || item->item.state == ItemState::kStopped;
    if (unfinished && !tracked.told) {
      display.message(item->item.title + ": " + item->progress.reason);
      tracked.told = true;
    }
  }
  display.update(views);
  return all_ended;
}

// The command line's part in the Add command: it waits for the grab as the window's
// wait dialog does, redrawing the downloads meanwhile and giving up on interrupt, and
// starts every added item unless interrupted.
class CliAdd : public AddFrontEnd {
 public:
  CliAdd(Run& run, AddChoices choices, const std::atomic<bool>& interrupted,
         ProgressDisplay& display, std::FILE* out)
      : run_(run),
        choices_(std::move(choices)),
        interrupted_(interrupted),
        display_(display),
        out_(out) {}

  void wait_for_grab(const PageGrab& grab) override {
    Clock::time_point next_redraw = Clock::now();
    while (!grab.done()) {
      if (interrupted_.load()) {
        grab.stop();
        return;
      }
      if (Clock::now() >= next_redraw) {
        refresh(run_, display_, out_);
        next_redraw = Clock::now() + kRedrawInterval;
      }
      // The grab is done just before its worker ends, so waiting for the end returns
      // as soon as the grab is over.
      grab.wait_ended(Clock::now() + kPollInterval);
    }
  }

  AddChoices choices() override {
    AddChoices choices = choices_;
    choices.autostart = !interrupted_.load();
    return choices;
  }

  void row_added(ItemKey) override {}

 private:
  Run& run_;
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
  AddChoices choices;
  choices.format = options.format;
  choices.saveto = options.output.empty() ? default_save_folder() : options.output;
  choices.prefer_hd = options.hd;
  // Nothing is fetched for a folder that cannot take the files.
  if (const std::string problem = folder_problem(choices.saveto); !problem.empty()) {
    display.message("pelmora-dl: cannot save into " + choices.saveto + ": " + problem);
    return 1;
  }

  Run run(display, network_settings(options));
  run.session.set_parallel_limit(options.max_parallel);
  run.session.set_rate_limit(options.limit_rate);
  CliAdd front_end(run, choices, interrupted, display, out);
  bool all_added = true;
  for (const std::string& url : options.urls) {
    if (interrupted.load()) {
      all_added = false;
      break;
    }
    const AddResult added = run.session.add(url, front_end);
    if (added.run_id != 0) {
      run.tracked.push_back({added.key});
    } else {
      all_added = false;
    }
  }

  for (;;) {
    const std::size_t ends = run.ends.ends();
    if (interrupted.load() || refresh(run, display, out)) {
      break;
    }
    // Until the redraw is due or one more download ended, whichever comes first.
    run.ends.wait(ends, Clock::now() + kRedrawInterval);
  }
  if (interrupted.load()) {
    run.session.stop_all();
  }
  run.session.wait_all(Clock::now() + kStopGrace);
  refresh(run, display, out);
  // A worker that has not ended keeps its share of the list and the sink; from here
  // on the sink no longer reaches the display.
  run.sink->close();

  bool all_finished = all_added && !interrupted.load();
  for (const Tracked& tracked : run.tracked) {
    all_finished = all_finished && tracked.reported;
  }
  // The files are there; only telling where failed, which the caller must still hear.
  if (run.output_error != 0) {
    display.message(
        "pelmora-dl: the paths of finished files could not be written to standard output: " +
        std::string(std::strerror(run.output_error)));
    all_finished = false;
  }
  return all_finished ? 0 : 1;
}

}  // namespace pelmora
