// One run of the converter: started from an argument list, its error output read in
// pieces of up to 4096 bytes and turned into the row's percent figure, stopped on
// request (also while it prints nothing), and always waited for.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "sys/child_process.h"
#include "util/decimal_separator.h"

namespace pelmora {

struct ConverterRun {
  bool started = false;  // false: the program could not be started
  bool stopped = false;  // a stop request ended it
  ExitStatus exit;       // how it ended
};

struct ConverterHooks {
  // Asked after every read and whenever the converter has been silent for a while.
  std::function<bool()> stop_requested;
  // Receives the percent figure: 49 for "49%", and 0 after a stop.
  std::function<void(std::int64_t)> progress;
  // The run's decimal separator, which the converter's reports make "."; empty leaves
  // the run's numbers alone.
  DecimalSeparator* separator = nullptr;
};

// How long a read waits for output before the stop request is looked at again.
inline constexpr std::chrono::milliseconds kConverterPollInterval{100};

// The converter gets the descriptors `handed` as its descriptors 3, 4, ... (see
// ChildProcess::start).
ConverterRun run_converter(const std::vector<std::string>& args, const ConverterHooks& hooks,
                           std::span<const int> handed = {});

}  // namespace pelmora
