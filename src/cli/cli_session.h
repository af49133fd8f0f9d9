// One run of pelmora-dl: every address goes through the window's Add and Start path,
// downloads run at once (up to the parallel limit, the others in turn), each on its
// own thread, and their progress goes to the display; an interrupt stops them all as
// Stop does.
#pragma once

#include <atomic>
#include <cstdio>

#include "cli/cli_options.h"
#include "cli/progress_display.h"

namespace pelmora {

// Returns the exit status: 0 when every address ended finished and every path was
// written, 1 otherwise. Final file paths go to out, one per line, as downloads finish.
int run_cli(const CliOptions& options, const std::atomic<bool>& interrupted,
            ProgressDisplay& display, std::FILE* out);

}  // namespace pelmora
