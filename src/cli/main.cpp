// pelmora-dl: downloads Pelmora videos from the command line through the same core
// as the window.
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/cli_options.h"
#include "cli/cli_session.h"
#include "cli/progress_display.h"
#include "cli/translation.h"
#include "sys/open_file_limit.h"
#include "sys/worker_thread.h"

namespace {

// The number of the first signal that asked the run to stop; 0 while none came.
std::atomic<int> stop_signal{0};

extern "C" void on_interrupt(int number) {
  int none = 0;
  stop_signal.compare_exchange_strong(none, number);
}

// Colour only on a terminal, unless NO_COLOR says otherwise or the option decides.
bool use_colour(pelmora::ColorChoice choice) {
  const char* no_colour = std::getenv("NO_COLOR");
  switch (choice) {
    case pelmora::ColorChoice::kAlways:
      return true;
    case pelmora::ColorChoice::kNever:
      return false;
    case pelmora::ColorChoice::kAuto:
      break;
  }
  return isatty(STDERR_FILENO) && (no_colour == nullptr || *no_colour == '\0');
}

pelmora::ProgressDisplay::Mode display_mode(const pelmora::CliOptions& options) {
  using Mode = pelmora::ProgressDisplay::Mode;
  if (options.quiet) {
    return Mode::kQuiet;
  }
  switch (options.progress) {
    case pelmora::ProgressStyle::kBar:
      return Mode::kTerminal;
    case pelmora::ProgressStyle::kPlain:
      return Mode::kPlain;
    case pelmora::ProgressStyle::kJson:
      return Mode::kJson;
    case pelmora::ProgressStyle::kAuto:
      break;
  }
  return isatty(STDERR_FILENO) ? Mode::kTerminal : Mode::kPlain;
}

}  // namespace

int main(int argc, char** argv) {
  pelmora::start_translation();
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

  // Nothing here is interactive but the downloads themselves: they run at the
  // priority the user started the program with.
  pelmora::run_workers_at_caller_priority();
  pelmora::raise_open_file_limit();
  // One heap for all threads: each download thread would otherwise keep a heap of its
  // own, with the memory its connection set-up freed, and parallel downloads would
  // take several times the memory they use. The threads allocate little once their
  // transfers run, so they hardly wait for each other.
  mallopt(M_ARENA_MAX, 1);

  pelmora::ProgressDisplay display(display_mode(*parse.options), stderr,
                                   use_colour(parse.options->color));
  return pelmora::run_cli(*parse.options, stop_signal, display, stdout, std::cin);
}
