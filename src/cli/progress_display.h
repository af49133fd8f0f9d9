// Progress of pelmora-dl's downloads on stderr: on a terminal one bar per download,
// redrawn in place; elsewhere plain lines at every tenth of the way and at the end;
// nothing when quiet. Messages for the user and the lines of the program's output go
// through it, so they never tear a bar and a redraw never moves up over them. Text from
// outside (titles, server messages) is shown without its control characters.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

struct DownloadView {
  enum class State { kWaiting, kRunning, kFinished, kStopped, kFailed };
  std::string title;
  State state = State::kWaiting;
  std::int64_t received = 0;           // bytes of the body so far
  std::int64_t total = -1;             // bytes announced, -1 when unknown
  std::optional<double> speed;         // bytes per second of late; empty while unknown
  std::optional<double> seconds_left;  // at that speed; empty while unknown
  std::string progress;                // the row's Progress text
  char separator = '.';                // the decimal separator of its sizes
};

// The title width that shows the title uncut (up to a sane length) and unpadded.
inline constexpr std::size_t kWholeTitle = static_cast<std::size_t>(-1);

// One display line: title (cut or padded to title_width terminal columns), bar,
// percent, amount, speed and time left.
std::string progress_line(const DownloadView& view, std::size_t title_width);

class ProgressDisplay {
 public:
  enum class Mode { kQuiet, kPlain, kTerminal };
  ProgressDisplay(Mode mode, std::FILE* out) : mode_(mode), out_(out) {}

  // Shows the downloads' current state.
  void update(const std::vector<DownloadView>& views);
  // Prints a message line for the user (also when quiet).
  void message(const std::string& text);
  // Writes one line of the program's output to `out` and flushes it. 0 when it was
  // written, else the error number of the failed write.
  int output_line(std::FILE* out, const std::string& line);

 private:
  void clear_bars();

  Mode mode_;
  std::FILE* out_;
  std::mutex mutex_;
  std::size_t lines_drawn_ = 0;
  std::vector<int> plain_steps_;  // per download: last tenth printed, -1 for none
  std::vector<DownloadView::State> plain_states_;
};

}  // namespace pelmora
