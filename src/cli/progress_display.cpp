#include "cli/progress_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/json_lines.h"
#include "cli/translation.h"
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

constexpr const char* kResetColour = "\x1b[0m";

// The colour of a state word or a message; empty for none.
const char* colour_of(DownloadView::State state) {
  switch (state) {
    case DownloadView::State::kFinished:
      return "\x1b[32m";  // green
    case DownloadView::State::kStopped:
      return "\x1b[33m";  // yellow
    case DownloadView::State::kFailed:
      return "\x1b[31m";  // red
    case DownloadView::State::kWaiting:
    case DownloadView::State::kRunning:
    case DownloadView::State::kRetrying:
      break;
  }
  return "";
}

const char* state_word(DownloadView::State state) {
  switch (state) {
    case DownloadView::State::kWaiting:
      return _("waiting");
    case DownloadView::State::kRunning:
      return "";
    case DownloadView::State::kRetrying:
      return "retrying";
    case DownloadView::State::kFinished:
      return _("done");
    case DownloadView::State::kStopped:
      return _("stopped");
    case DownloadView::State::kFailed:
      return _("failed");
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
  const std::string left =
      // TRANSLATORS: the time a download still needs, such as "01:23" or "1:02:03".
      view.seconds_left ? format_text(_("%s left"), time_left_text(*view.seconds_left).c_str())
                        : "";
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

std::string ProgressDisplay::coloured(std::string line, DownloadView::State state) const {
  const std::string word = state_word(state);
  if (colour_ && !word.empty() && line.ends_with(word)) {
    line.insert(line.size() - word.size(), colour_of(state));
    line += kResetColour;
  }
  return line;
}

void ProgressDisplay::update(const std::vector<DownloadView>& views) {
  std::lock_guard lock(mutex_);
  if (mode_ == Mode::kQuiet) {
    return;
  }
  if (mode_ == Mode::kJson) {
    update_json(views);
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
      std::fprintf(out_, "\x1b[2K%s\n", coloured(std::move(line), view.state).c_str());
    }
    lines_drawn_ = views.size();
    std::fflush(out_);
    return;
  }
  for (const DownloadView& view : views) {
    Printed& printed = printed_[view.index];
    const int step = view.total > 0 ? static_cast<int>(view.received * 10 / view.total) : 0;
    const bool state_changed = view.state != printed.state;
    const bool step_changed = view.state == DownloadView::State::kRunning && step > printed.step;
    if (state_changed || step_changed) {
      std::fprintf(out_, "%s\n", coloured(progress_line(view, kWholeTitle), view.state).c_str());
      printed.state = view.state;
      printed.step = std::max(step, printed.step);
    }
  }
  std::fflush(out_);
}

void ProgressDisplay::update_json(const std::vector<DownloadView>& views) {
  for (const DownloadView& view : views) {
    Printed& printed = printed_[view.index];
    const bool running =
        view.state == DownloadView::State::kRunning || view.state == DownloadView::State::kRetrying;
    if (running && view.json != printed.json) {
      std::fprintf(out_, "%s\n", view.json.c_str());
      printed.json = view.json;
    }
  }
  std::fflush(out_);
}

void ProgressDisplay::event(const std::string& json) {
  std::lock_guard lock(mutex_);
  if (mode_ == Mode::kJson) {
    std::fprintf(out_, "%s\n", json.c_str());
    std::fflush(out_);
  }
}

void ProgressDisplay::message(const std::string& text, Tone tone) {
  std::lock_guard lock(mutex_);
  if (mode_ == Mode::kJson) {
    std::fprintf(out_, "%s\n", message_json(text).c_str());
  } else {
    clear_bars();
    const std::string shown = display_text(text, LineBreaks::kKeep);
    if (colour_ && tone == Tone::kError) {
      std::fprintf(out_, "%s%s%s\n", colour_of(DownloadView::State::kFailed), shown.c_str(),
                   kResetColour);
    } else {
      std::fprintf(out_, "%s\n", shown.c_str());
    }
  }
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
