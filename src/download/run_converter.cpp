/*
 * Runs the converter as a child process with its error output captured, reads that output in
 * polls, turns the progress reports found there into percent callbacks, and kills the converter
 * when a stop is requested; the result tells whether it started, whether it was stopped, and its
 * exit.
 */
#include "download/run_converter.h"

#include <array>
#include <string_view>

#include "download/converter_reports.h"

namespace pelmora {

ConverterRun run_converter(const std::vector<std::string>& args, const ConverterHooks& hooks,
                           std::span<const int> handed) {
  ConverterRun run;
  ChildProcess converter;
  run.started = converter.start(args, ChildProcess::Captured::ErrorOutput, handed);
  if (!run.started) {
    return run;
  }
  ConverterProgress progress;
  DecimalSeparator own_separator('.');
  // Without a separator from the hooks, a local one starting at '.' serves this run only.
  DecimalSeparator& separator = hooks.separator != nullptr ? *hooks.separator : own_separator;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ChildProcess::ReadResult read = converter.read(buffer, kConverterPollInterval);
    if (read.state == ChildProcess::ReadState::Ended) {
      break;
    }
    if (read.state == ChildProcess::ReadState::Data) {
      // Each read is looked at on its own; a report split between two reads is missed.
      read_converter_reports(std::string_view(buffer.data(), read.count), progress, separator);
      if (const auto percent = converter_percent(progress)) {
        hooks.progress(*percent);
      }
    }
    // The stop check follows every poll, with data or without, so a silent converter is still
    // stopped; the progress figure is then reset to 0.
    if (hooks.stop_requested()) {
      converter.kill();
      run.stopped = true;
      hooks.progress(0);
      break;
    }
  }
  run.exit = converter.wait();
  return run;
}

}  // namespace pelmora
