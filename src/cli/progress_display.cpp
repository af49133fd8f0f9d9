#include "cli/progress_display.h"

#include <algorithm>

#include "download/transfer_rate.h"
#include "util/format_helpers.h"

namespace pelmora {
namespace {

constexpr std::size_t kBarWidth = 20;
constexpr std::size_t kTerminalTitleWidth = 28;

std::string fit(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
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
  const bool known = view.total > 0;
  const double fraction =
      known ? std::clamp(static_cast<double>(view.received) / static_cast<double>(view.total), 0.0,
                         1.0)
            : 0.0;
  std::string bar(kBarWidth, known ? '-' : ' ');
  std::fill_n(bar.begin(), static_cast<std::size_t>(fraction * kBarWidth), '#');
  const std::string left = view.seconds_left ? time_left_text(*view.seconds_left) + " left" : "";
  const std::string amount = FmtFileSize(view.received);
  const std::string rate = view.speed ? speed_text(*view.speed) : "";
  const char* word = state_word(view.state);
  char line[512];
  std::snprintf(line, sizeof line, "%s [%s] %5s %10s %12s %s", fit(view.title, title_width).c_str(),
                bar.c_str(), view.progress.c_str(), amount.c_str(), rate.c_str(),
                *word != '\0' ? word : left.c_str());
  return line;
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
    for (const DownloadView& view : views) {
      std::fprintf(out_, "\x1b[2K%s\n", progress_line(view, kTerminalTitleWidth).c_str());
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
      std::fprintf(out_, "%s\n", progress_line(view, view.title.size()).c_str());
      plain_states_[i] = view.state;
      plain_steps_[i] = std::max(step, plain_steps_[i]);
    }
  }
  std::fflush(out_);
}

void ProgressDisplay::message(const std::string& text) {
  std::lock_guard lock(mutex_);
  clear_bars();
  std::fprintf(out_, "%s\n", text.c_str());
  std::fflush(out_);
}

}  // namespace pelmora
