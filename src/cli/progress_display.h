// Progress of pelmora-dl's downloads on stderr: on a terminal one bar per download,
// redrawn in place; elsewhere plain lines at every tenth of the way and at the end;
// for programs one JSON line per event; nothing when quiet. Messages for the user and
// the lines of the program's output go through it, so they never tear a bar and a
// redraw never moves up over them. Text from outside (titles, server messages) is
// shown without its control characters. With colour, the end of a download and the
// error messages stand out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

struct DownloadView {
  // kRetrying: running, and waiting to try again after a transient failure.
  enum class State { kWaiting, kRunning, kRetrying, kFinished, kStopped, kFailed };
  std::size_t index = 0;  // the address's place in the run, from 1
  std::string title;
  State state = State::kWaiting;
  std::int64_t received = 0;           // bytes of the body so far
  std::int64_t total = -1;             // bytes announced, -1 when unknown
  std::optional<double> speed;         // bytes per second of late; empty while unknown
  std::optional<double> seconds_left;  // at that speed; empty while unknown
  std::string progress;                // the row's Progress text
  char separator = '.';                // the decimal separator of its sizes
  std::string json;                    // its progress event, for the JSON mode
};

// The title width that shows the title uncut (up to a sane length) and unpadded.
inline constexpr std::size_t kWholeTitle = static_cast<std::size_t>(-1);

// One display line: title (cut or padded to title_width terminal columns), bar,
// percent, amount, speed and time left.
std::string progress_line(const DownloadView& view, std::size_t title_width);

class ProgressDisplay {
 public:
  enum class Mode { kQuiet, kPlain, kTerminal, kJson };
  enum class Tone { kError, kNote };
  ProgressDisplay(Mode mode, std::FILE* out, bool colour = false)
      : mode_(mode), out_(out), colour_(colour && mode != Mode::kJson) {}

  // Shows the downloads' current state; in the JSON mode each running download's
  // progress event when its figures changed.
  void update(const std::vector<DownloadView>& views);
  // Prints a message line for the user (also when quiet); in the JSON mode as a
  // message event.
  void message(const std::string& text, Tone tone = Tone::kError);
  // Prints an event line of the JSON mode; nothing in the others.
  void event(const std::string& json);
  // True in the JSON mode, the only one that shows events: callers build them only then.
  bool shows_events() const { return mode_ == Mode::kJson; }
  // Writes one line of the program's output to `out` and flushes it. 0 when it was
  // written, else the error number of the failed write.
  int output_line(std::FILE* out, const std::string& line);

 private:
  // What was printed of a download in the plain and the JSON mode.
  struct Printed {
    int step = -1;  // the last tenth printed, -1 for none
    DownloadView::State state = DownloadView::State::kWaiting;
    std::string json;  // the last progress event
  };

  void clear_bars();
  void update_json(const std::vector<DownloadView>& views);
  // The line with its state word in colour, when colour is on and the word ends it.
  std::string coloured(std::string line, DownloadView::State state) const;

  Mode mode_;
  std::FILE* out_;
  bool colour_;
  std::mutex mutex_;
  std::size_t lines_drawn_ = 0;
  std::map<std::size_t, Printed> printed_;  // by the download's index
};

}  // namespace pelmora
