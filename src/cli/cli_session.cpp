#include "cli/cli_session.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "cli/address_list.h"
#include "cli/download_archive.h"
#include "cli/exit_status.h"
#include "cli/json_lines.h"
#include "cli/save_folder.h"
#include "cli/translation.h"
#include "download/failure_reasons.h"
#include "download/output_formats.h"
#include "list/link_recognition.h"
#include "list/row_texts.h"
#include "list/video_id.h"
#include "session/download_session.h"
#include "sys/file_ops.h"
#include "sys/sub_folder_walk.h"
#include "util/display_text.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kRedrawInterval{200};
// How long stopped downloads get to end before the program leaves without them.
constexpr std::chrono::seconds kStopGrace{10};
// Pages grabbed at once: as many as the session keeps lanes of connections for, so
// that round trips to a distant site overlap, and few enough that a long batch file
// does not open a connection per line at once.
constexpr std::size_t kGrabsAtOnce = 16;
// The terminal columns of the longest address a message shows whole.
constexpr std::size_t kShownAddressWidth = 200;

// The core words its messages for the window's message boxes, on several lines; on a
// terminal each becomes one line that names the program.
std::string terminal_message(const std::string& text) {
  std::string line = "pelmora-dl:";
  bool line_start = true;
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      line_start = true;
      continue;
    }
    if (line_start) {
      line += ' ';
      line_start = false;
    }
    line += c;
  }
  return line;
}

// Prints the core's messages through the display. Workers share it and may outlive
// the run, so the run closes it before the display goes.
class DisplaySink : public MessageSink {
 public:
  explicit DisplaySink(ProgressDisplay& display) : display_(&display) {}
  void show_error(const std::string& text) override {
    std::lock_guard lock(mutex_);
    if (display_ != nullptr) {
      display_->message(terminal_message(text));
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

// The session's events and the ends of the grabs, kept for the run's loop, which
// wakes as soon as one comes.
class RunEvents : public ItemEvents {
 public:
  enum class Kind { kAdded, kEnded };
  struct Event {
    Kind kind;
    ItemKey key;
  };

  void item_added(const ItemView& view) override { push({Kind::kAdded, view.key}); }
  void item_changed(const ItemView&) override {}
  void item_removed(ItemKey) override {}
  void item_ended(const ItemView& view) override { push({Kind::kEnded, view.key}); }
  // A grab has ended.
  void wake() {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    changed_.notify_all();
  }

  std::vector<Event> take() {
    std::lock_guard lock(mutex_);
    woken_ = false;
    return std::exchange(events_, {});
  }
  // Waits until the deadline or the next event or grab end.
  void wait(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return woken_ || !events_.empty(); });
  }

 private:
  void push(Event event) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(event);
    }
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  bool woken_ = false;
};

// One address on its way through the run.
struct Job {
  enum class Stage { kWaiting, kGrabbing, kDownloading, kEnded };
  Address address;
  std::size_t index = 0;  // from 1
  Stage stage = Stage::kWaiting;
  ItemKey key = 0;
  std::optional<PageGrab> grab;
  bool downloaded = false;  // a download was started: it has a progress line
  std::string title;
  std::string output;  // the line for standard output, once ended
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

DownloadView view_of(const Job& job, const std::optional<ItemView>& item, char separator,
                     bool with_event) {
  DownloadView view;
  view.index = job.index;
  if (!item) {
    view.title = job.title;
    view.state = DownloadView::State::kFailed;
    return view;
  }
  view.title = item->item.title;
  view.state = view_state(item->item.state);
  if (view.state == DownloadView::State::kRunning && item->progress.retry) {
    view.state = DownloadView::State::kRetrying;
  }
  view.progress = row_texts(*item, separator).progress;
  if (item->item.state == ItemState::kFailed) {
    // TRANSLATORS: the progress figure of a failed download, in place of "42%".
    view.progress = _("Failed");
  }
  view.separator = separator;
  view.received = std::max<std::int64_t>(item->progress.received, 0);
  view.total = item->length();
  view.speed = item->progress.speed;
  view.seconds_left = item->progress.seconds_left;
  if (with_event) {
    view.json = progress_json(job.index, *item);
  }
  return view;
}

// The settings of every request of the run: the environment's, read here once, and
// the options'.
NetworkSettings network_settings(const CliOptions& options) {
  NetworkSettings network = network_settings_from_environment();
  network.stall_seconds = options.stall_timeout;
  network.retries = options.retries;
  network.connections = options.connections;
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

// An address on the Pelmora site, whose identifier the archive may hold already.
bool on_pelmora_site(const std::string& address) {
  return address.find(kPelmoraDomain) != std::string::npos ||
         address.find(kPelmoraAlternateDomain) != std::string::npos;
}

std::string extension_of(std::int32_t format) {
  return std::string(output_format(format).value_or(kOutputFormats[0]).extension);
}

class CliRun {
 public:
  CliRun(const CliOptions& options, std::string folder, const std::atomic<int>& signal,
         ProgressDisplay& display, std::FILE* out)
      : options_(options),
        folder_(std::move(folder)),
        name_template_(options.output_template),
        signal_(signal),
        display_(display),
        out_(out),
        sink_(std::make_shared<DisplaySink>(display)),
        session_(
            {network_settings(options), DownloadSession::default_partials_folder(), {}, {}, {}, {}},
            sink_) {
    session_.set_events(events_.get());
    session_.set_parallel_limit(options.max_parallel);
    session_.set_rate_limit(options.limit_rate);
    session_.set_file_tags(!options.no_tags);
  }
  ~CliRun() { session_.set_events(nullptr); }
  CliRun(const CliRun&) = delete;
  CliRun& operator=(const CliRun&) = delete;

  void use_archive(DownloadArchive archive) { archive_ = std::move(archive); }
  int run(const std::vector<Address>& addresses);

 private:
  // Starts the next waiting addresses' grabs while fewer than kGrabsAtOnce run.
  void begin_grabs();
  void begin(Job& job);
  // Lists the page of a grab that has ended and starts its download, or ends it.
  void grabbed(Job& job);
  void downloaded(Job& job, const ItemView& view);
  void handle_events();
  void stop_everything();
  void redraw();
  // Writes the output lines of the ended addresses that no earlier one holds up.
  void write_output();

  // How an address ended; a failure prints why and counts for the exit status.
  void end(Job& job, const char* state, FailureCause cause, const std::string& reason,
           const std::string& path);
  void fail(Job& job, const std::string& label, FailureCause cause, const ReasonText& reason);
  void skip(Job& job, const std::string& label, const std::string& why);
  void stopped(Job& job, const std::string& label);
  // The address as messages name it, with its batch file line when it has one.
  static std::string address_label(const Job& job);
  Job* job_of(ItemKey key);

  const CliOptions& options_;
  const std::string folder_;
  const NameTemplate name_template_;
  const std::atomic<int>& signal_;
  ProgressDisplay& display_;
  std::FILE* out_;
  std::shared_ptr<DisplaySink> sink_;
  // Grabs that outlive the run still tell their end, so they share it.
  std::shared_ptr<RunEvents> events_ = std::make_shared<RunEvents>();
  DownloadSession session_;
  std::optional<DownloadArchive> archive_;
  std::vector<Job> jobs_;
  std::size_t next_waiting_ = 0;
  std::size_t next_output_ = 0;
  std::size_t grabbing_ = 0;
  bool stopping_ = false;
  ExitStatus status_;
  // The error of the first output line that could not be written; 0 while none failed.
  int output_error_ = 0;
};

int CliRun::run(const std::vector<Address>& addresses) {
  for (const Address& address : addresses) {
    Job job;
    job.address = address;
    job.index = jobs_.size() + 1;
    jobs_.push_back(std::move(job));
  }
  Clock::time_point next_redraw = Clock::now();
  Clock::time_point give_up = Clock::time_point::max();
  for (;;) {
    if (signal_.load() != 0 && !stopping_) {
      stop_everything();
      give_up = Clock::now() + kStopGrace;
    }
    begin_grabs();
    for (Job& job : jobs_) {
      if (job.stage == Job::Stage::kGrabbing && job.grab->done()) {
        grabbed(job);
      }
    }
    handle_events();
    write_output();
    if (Clock::now() >= next_redraw) {
      redraw();
      next_redraw = Clock::now() + kRedrawInterval;
    }
    if (next_output_ == jobs_.size() || Clock::now() >= give_up) {
      break;
    }
    events_->wait(std::min(next_redraw, give_up));
  }
  session_.wait_all(std::min(give_up, Clock::now() + kStopGrace));
  redraw();
  // A worker that has not ended keeps its share of the list and the sink; from here
  // on the sink no longer reaches the display.
  sink_->close();

  // The files are there; only telling where failed, which the caller must still hear.
  if (output_error_ != 0) {
    display_.message(
        format_text(_("pelmora-dl: the results could not be written to standard output: %s"),
                    std::strerror(output_error_)));
    status_.failed(FailureCause::kUnexpected);
  }
  if (const int signal = signal_.load(); signal != 0) {
    return kExitSignalBase + signal;
  }
  return status_.status();
}

void CliRun::begin_grabs() {
  while (!stopping_ && grabbing_ < kGrabsAtOnce && next_waiting_ < jobs_.size()) {
    begin(jobs_[next_waiting_++]);
  }
}

void CliRun::begin(Job& job) {
  const std::string typed = trim_controls(job.address.text);
  if (archive_ && on_pelmora_site(typed) && archive_->contains(std::string(video_id(typed)))) {
    skip(job, address_label(job), _("already downloaded"));
    return;
  }
  StartedGrab started =
      session_.grab_page(job.address.text, [events = events_] { events->wake(); });
  if (!started.accepted) {
    if (started.cause == FailureCause::kAlreadyListed) {
      skip(job, address_label(job), _("given twice, taken once"));
    } else {
      fail(job, address_label(job), started.cause, _("not the address of a Pelmora video page"));
    }
    return;
  }
  job.key = started.key;
  job.grab = std::move(started.grab);
  job.stage = Job::Stage::kGrabbing;
  ++grabbing_;
}

void CliRun::grabbed(Job& job) {
  --grabbing_;
  job.grab.reset();
  AddChoices choices;
  choices.format = options_.format;
  choices.saveto = folder_;
  // A page described for programs keeps both of its streams.
  choices.prefer_hd = options_.hd && !options_.print_json;
  choices.name_template = name_template_;
  const AddResult added = session_.list_grabbed(job.key, choices);
  handle_events();
  if (added.key == 0) {
    if (stopping_) {
      stopped(job, address_label(job));
    } else {
      fail(job, address_label(job), added.cause, added.reason);
    }
    return;
  }
  const ItemView view = *session_.item(job.key);
  const TItem& item = view.item;
  job.title = item.title;
  if (archive_ && archive_->contains(std::string(video_id(item.link)))) {
    skip(job, job.title, _("already downloaded"));
    return;
  }
  if (options_.print_json) {
    const bool hd = options_.hd && !item.url_hq.empty();
    const SavePath path = name_template_.expand(name_fields(item, options_.format, hd));
    const std::string name = path.base + extension_of(options_.format);
    const std::string filename = path.folder.empty() ? name : join_path(path.folder, name);
    job.output = page_json(view, filename, join_path(folder_, filename));
    end(job, "finished", FailureCause::kNone, {}, {});
    return;
  }
  const std::string path = join_path(item.saveto, item.filename + extension_of(item.format));
  if (options_.simulate) {
    job.output = path;
    end(job, "finished", FailureCause::kNone, {}, {});
    return;
  }
  // The sub-folders are made now, so that one that cannot be is told before the
  // download waits for its turn; the download walks them again when it starts.
  if (!item.sub_folders.empty()) {
    if (const SubFolder walk = open_sub_folders(folder_, item.sub_folders); !walk.fd) {
      fail(job, job.title, FailureCause::kDisk, sub_folder_reason(walk.error, walk.path));
      return;
    }
  }
  if (session_.start(job.key) == 0) {
    fail(job, job.title, FailureCause::kUnexpected, _("the download could not start"));
    return;
  }
  job.stage = Job::Stage::kDownloading;
  job.downloaded = true;
}

void CliRun::downloaded(Job& job, const ItemView& view) {
  const TItem& item = view.item;
  switch (item.state) {
    case ItemState::kFinished: {
      const std::string path = join_path(item.saveto, item.filename);
      job.output = path;
      if (archive_) {
        if (const int error = archive_->add(std::string(video_id(item.link))); error != 0) {
          display_.message(format_text(_("pelmora-dl: %s: could not add the video: %s"),
                                       options_.download_archive.c_str(), std::strerror(error)));
          status_.failed(FailureCause::kDisk);
        }
      }
      end(job, "finished", FailureCause::kNone, {}, path);
      return;
    }
    case ItemState::kStopped:
      if (stopping_) {
        stopped(job, job.title);
        return;
      }
      break;
    case ItemState::kFailed:
      fail(job, job.title, view.progress.cause, view.progress.reason);
      return;
    default:
      return;
  }
  fail(job, job.title, FailureCause::kUnexpected, view.progress.reason);
}

void CliRun::handle_events() {
  for (const RunEvents::Event& event : events_->take()) {
    Job* job = job_of(event.key);
    const std::optional<ItemView> view = session_.item(event.key);
    if (job == nullptr || !view) {
      continue;
    }
    if (event.kind == RunEvents::Kind::kAdded) {
      if (display_.shows_events()) {
        display_.event(added_json(job->index, *view));
      }
    } else if (job->stage == Job::Stage::kDownloading && is_end_state(view->item.state)) {
      downloaded(*job, *view);
    }
  }
}

void CliRun::stop_everything() {
  stopping_ = true;
  session_.stop_all();
  // Addresses that were never begun end stopped, without a line each.
  for (std::size_t i = next_waiting_; i < jobs_.size(); ++i) {
    end(jobs_[i], "stopped", FailureCause::kNone, {}, {});
  }
  next_waiting_ = jobs_.size();
}

void CliRun::redraw() {
  std::vector<DownloadView> views;
  for (const Job& job : jobs_) {
    if (job.downloaded) {
      views.push_back(view_of(job, session_.item(job.key), session_.decimal_separator(),
                              display_.shows_events()));
    }
  }
  display_.update(views);
}

void CliRun::write_output() {
  for (; next_output_ < jobs_.size() && jobs_[next_output_].stage == Job::Stage::kEnded;
       ++next_output_) {
    const std::string& line = jobs_[next_output_].output;
    if (!line.empty()) {
      const int error = display_.output_line(out_, line);
      if (output_error_ == 0) {
        output_error_ = error;
      }
    }
  }
}

void CliRun::end(Job& job, const char* state, FailureCause cause, const std::string& reason,
                 const std::string& path) {
  job.stage = Job::Stage::kEnded;
  if (display_.shows_events()) {
    display_.event(
        ended_json({job.index, trim_controls(job.address.text), state, cause, reason, path}));
  }
}

void CliRun::fail(Job& job, const std::string& label, FailureCause cause,
                  const ReasonText& reason) {
  // Every failure says why, also when quiet: in the user's language on the terminal,
  // in English in the JSON events, which scripts read.
  display_.message(label + ": " + said_reason(reason));
  status_.failed(cause);
  end(job, "failed", cause, reason.english(), {});
}

void CliRun::skip(Job& job, const std::string& label, const std::string& why) {
  display_.message(label + ": " + why, ProgressDisplay::Tone::kNote);
  end(job, "skipped", FailureCause::kNone, why, {});
}

void CliRun::stopped(Job& job, const std::string& label) {
  display_.message(label + ": " + said_reason(kStoppedReason));
  end(job, "stopped", FailureCause::kNone, std::string(kStoppedReason), {});
}

std::string CliRun::address_label(const Job& job) {
  std::string address = trim_controls(job.address.text);
  // A long line of a batch file would fill the terminal; its start names it well enough.
  if (display_width(address) > kShownAddressWidth) {
    address = cut_to_width(address, kShownAddressWidth - 1) + "\u2026";
  }
  return job.address.origin.empty() ? address : job.address.origin + ": " + address;
}

Job* CliRun::job_of(ItemKey key) {
  for (Job& job : jobs_) {
    if (job.key == key) {
      return &job;
    }
  }
  return nullptr;
}

}  // namespace

int run_cli(const CliOptions& options, const std::atomic<int>& signal, ProgressDisplay& display,
            std::FILE* out, std::istream& standard_input) {
  std::vector<Address> addresses;
  if (!options.batch_file.empty()) {
    std::string error;
    std::optional<std::vector<Address>> listed =
        read_batch_file(options.batch_file, standard_input, error);
    if (!listed) {
      display.message(format_text(_("pelmora-dl: cannot read the batch file %s"), error.c_str()));
      return kExitUsage;
    }
    addresses = std::move(*listed);
  }
  for (const std::string& url : options.urls) {
    addresses.push_back({url, {}});
  }

  const std::string folder = options.output.empty() ? default_save_folder() : options.output;
  // Nothing is fetched for a folder that cannot take the files; a description of the
  // pages writes nothing there.
  if (!options.print_json) {
    if (const ReasonText problem = folder_problem(folder); !problem.empty()) {
      display.message(format_text(_("pelmora-dl: cannot save into %s: %s"), folder.c_str(),
                                  said_reason(problem).c_str()));
      return kExitDisk;
    }
  }

  CliRun run(options, folder, signal, display, out);
  if (!options.download_archive.empty()) {
    std::string error;
    std::optional<DownloadArchive> archive = DownloadArchive::open(
        options.download_archive,
        [&display](const std::string& warning) {
          display.message(format_text(_("pelmora-dl: %s"), warning.c_str()));
        },
        error);
    if (!archive) {
      display.message(
          format_text(_("pelmora-dl: cannot read the download archive %s"), error.c_str()));
      return kExitUsage;
    }
    run.use_archive(std::move(*archive));
  }
  return run.run(addresses);
}

}  // namespace pelmora
