#include "cli/progress_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "download/transfer_rate.h"
#include "util/display_text.h"
#include "util/format_helpers.h"

namespace pelmora {
namespace {

constexpr std::size_t kBarWidth = 20;
constexpr std::size_t kTerminalTitleWidth = 28;
// A page may send a title of megabytes; no line shows more of it than this, and no
// more of it than the bytes that can fill those columns is looked at.
constexpr std::size_t kLongestTitleColumns = 200;
constexpr std::size_t kLongestTitleBytes = 16 * kLongestTitleColumns;

// The text cut or padded with blanks to exactly `width` terminal columns.
std::string fit(const std::string& text, std::size_t width) {
  std::string out = cut_to_width(text, width);
  out.append(width - display_width(out), ' ');
  return out;
}

// The columns of the terminal on the stream; 0 when it does not say.
std::size_t terminal_columns(std::FILE* stream) {
  winsize size{};
  if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0) {
    return 0;
  }
  return size.ws_col;
}

const char* state_word(DownloadView::State state) {
  switch (state) {
    case DownloadView::State::kWaiting:
      return "waiting";
    case DownloadView::State::kRunning:
      return "";
    case DownloadView::State::kFinished:
      return "done";
    case DownloadView::State::kStopped:
      return "stopped";
    case DownloadView::State::kFailed:
      return "failed";
  }
  return "";
}

}  // namespace

std::string progress_line(const DownloadView& view, std::size_t title_width) {
  const std::string title =
      cut_to_width(display_text(std::string_view(view.title).substr(0, kLongestTitleBytes)),
                   kLongestTitleColumns);
  const bool known = view.total > 0;
  const double fraction =
      known ? std::clamp(static_cast<double>(view.received) / static_cast<double>(view.total), 0.0,
                         1.0)
            : 0.0;
  std::string bar(kBarWidth, known ? '-' : ' ');
  std::fill_n(bar.begin(), static_cast<std::size_t>(fraction * kBarWidth), '#');
  const std::string left = view.seconds_left ? time_left_text(*view.seconds_left) + " left" : "";
  const std::string amount = FmtFileSize(view.received, view.separator);
  const std::string rate = view.speed ? speed_text(*view.speed, view.separator) : "";
  const char* word = state_word(view.state);
  char figures[128];
  std::snprintf(figures, sizeof figures, " [%s] %5s %10s %12s %s", bar.c_str(),
                view.progress.c_str(), amount.c_str(), rate.c_str(),
                *word != '\0' ? word : left.c_str());
  return (title_width == kWholeTitle ? title : fit(title, title_width)) + figures;
}

void ProgressDisplay::clear_bars() {
  if (mode_ == Mode::kTerminal && lines_drawn_ > 0) {
    std::fprintf(out_, "\x1b[%zuA", lines_drawn_);
    for (std::size_t i = 0; i < lines_drawn_; ++i) {
      std::fputs("\x1b[2K\n", out_);
    }
    std::fprintf(out_, "\x1b[%zuA", lines_drawn_);
    lines_drawn_ = 0;
  }
}

void ProgressDisplay::update(const std::vector<DownloadView>& views) {
  std::lock_guard lock(mutex_);
  if (mode_ == Mode::kQuiet) {
    return;
  }
  if (mode_ == Mode::kTerminal) {
    if (lines_drawn_ > 0) {
      std::fprintf(out_, "\x1b[%zuA", lines_drawn_);
    }
    // A line longer than the terminal would wrap onto a second row, and the next
    // redraw, which moves up one row per line, would then overwrite what lies above.
    const std::size_t columns = terminal_columns(out_);
    for (const DownloadView& view : views) {
      std::string line = progress_line(view, kTerminalTitleWidth);
      if (columns > 1) {
        line = cut_to_width(line, columns - 1);
      }
      std::fprintf(out_, "\x1b[2K%s\n", line.c_str());
    }
    lines_drawn_ = views.size();
    std::fflush(out_);
    return;
  }
  plain_steps_.resize(views.size(), -1);
  plain_states_.resize(views.size(), DownloadView::State::kWaiting);
  for (std::size_t i = 0; i < views.size(); ++i) {
    const DownloadView& view = views[i];
    const int step = view.total > 0 ? static_cast<int>(view.received * 10 / view.total) : 0;
    const bool state_changed = view.state != plain_states_[i];
    const bool step_changed = view.state == DownloadView::State::kRunning && step > plain_steps_[i];
    if (state_changed || step_changed) {
      std::fprintf(out_, "%s\n", progress_line(view, kWholeTitle).c_str());
      plain_states_[i] = view.state;
      plain_steps_[i] = std::max(step, plain_steps_[i]);
    }
  }
  std::fflush(out_);
}

void ProgressDisplay::message(const std::string& text) {
  std::lock_guard lock(mutex_);
  clear_bars();
  std::fprintf(out_, "%s\n", display_text(text, LineBreaks::kKeep).c_str());
  std::fflush(out_);
}

int ProgressDisplay::output_line(std::FILE* out, const std::string& line) {
  std::lock_guard lock(mutex_);
  // The bars go first: drawn again below the line, they never move up over it.
  clear_bars();
  std::fflush(out_);
  errno = 0;
  const bool written = std::fprintf(out, "%s\n", line.c_str()) >= 0;
  const bool flushed = std::fflush(out) == 0;
  return written && flushed ? 0 : (errno != 0 ? errno : EIO);
}

}  // namespace pelmora
