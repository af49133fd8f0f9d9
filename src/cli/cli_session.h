// One run of pelmora-dl: every address (the batch file's, then the command line's)
// goes through the window's Add command, several pages are grabbed at once, every
// download starts as soon as its page is in (up to the parallel limit, the others in
// turn), and their progress goes to the display; a signal stops them all as Stop does.
// What goes to standard output keeps the order of the addresses.
#pragma once

#include <atomic>
#include <cstdio>
#include <istream>

#include "cli/cli_options.h"
#include "cli/progress_display.h"

namespace pelmora {

// Returns the exit status (see exit_status.h): 0 when every address finished and
// every line was written, the status of the failures' cause, or 128 and the number
// of the signal that stopped the run. `signal` holds that number once one came.
// Final file paths (or JSON objects, with --print-json) go to out, one a line.
int run_cli(const CliOptions& options, const std::atomic<int>& signal, ProgressDisplay& display,
            std::FILE* out, std::istream& standard_input);

}  // namespace pelmora
