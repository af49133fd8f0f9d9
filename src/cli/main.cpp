// pelmora-dl: downloads Pelmora videos from the command line through the same core
// as the window.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "cli/cli_options.h"
#include "cli/cli_session.h"
#include "cli/progress_display.h"

namespace {

std::atomic<bool> interrupted{false};

extern "C" void on_interrupt(int) {
  interrupted.store(true);
}

}  // namespace

int main(int argc, char** argv) {
  const pelmora::CliParse parse = pelmora::parse_cli(argc, argv);
  if (!parse.options) {
    return parse.exit_status;
  }
  // A closed terminal or a request to end stops the downloads as Ctrl-C does, so the
  // converter is ended and nothing half done keeps a final name.
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
  // A reader that went away (| head) makes writes fail instead of ending the program
  // in the middle of its downloads.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  using Mode = pelmora::ProgressDisplay::Mode;
  const Mode mode = parse.options->quiet    ? Mode::kQuiet
                    : isatty(STDERR_FILENO) ? Mode::kTerminal
                                            : Mode::kPlain;
  pelmora::ProgressDisplay display(mode, stderr);
  return pelmora::run_cli(*parse.options, interrupted, display, stdout);
}
