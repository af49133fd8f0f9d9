// How long the window takes from its start to a mapped main window, how much processor
// time it used until then, and how much memory it holds then and once idle. Each run starts the
// program with a home folder of its own (so no stored settings apply), waits on the X server for
// the map of its first top-level window, notes the time and the resident memory, waits a second for
// the program to settle, notes the memory again and ends it. Runs under an X server
// without a window manager (Xvfb), where a top-level window maps straight onto the root.
//
//   startup_time PROGRAM [RUNS]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The resident memory of a process in MB, from /proc; 0 when it cannot be read.
double resident_mb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
  }
  return 0;
}

// The processor time a process has used, user and system, in seconds; 0 when it
// cannot be read.
double processor_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command's closing parenthesis; utime and stime are the 12th
  // and 13th of them.
  const std::size_t end = text.rfind(')');
  if (end == std::string::npos) {
    return 0;
  }
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  double ticks = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i >= 12) {
      ticks += std::strtod(field.c_str(), nullptr);
    }
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct Run {
  double seconds = 0;
  double processor = 0;
  double mapped_mb = 0;
  double idle_mb = 0;
};

// Waits for the map of a top-level window until the deadline; false when none came.
bool wait_for_map(xcb_connection_t* x, xcb_window_t root, Clock::time_point deadline) {
  pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
  while (Clock::now() < deadline) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
      const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                          reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root &&
                          reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0;
      std::free(event);
      if (mapped) {
        return true;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    ::poll(&watched, 1, static_cast<int>(std::max<long>(left, 0)));
  }
  return false;
}

bool start_once(const char* program, xcb_connection_t* x, xcb_window_t root, Run& run) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("startup_time_" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / ".config");
  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const bool mapped = wait_for_map(x, root, start + std::chrono::seconds(30));
  if (mapped) {
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.processor = processor_seconds(child);
    run.mapped_mb = resident_mb(child);
    // Idle: whatever the program still does after its window showed has settled.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    run.idle_mb = resident_mb(child);
  }
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  std::filesystem::remove_all(home);
  return mapped;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: startup_time PROGRAM [RUNS]\n", stderr);
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  int screen_number = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(x) != 0) {
    std::fputs("startup_time: no X display\n", stderr);
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int i = 0; i < screen_number; ++i) {
    xcb_screen_next(&screens);
  }
  const xcb_window_t root = screens.data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  std::vector<double> seconds;
  std::vector<double> processor;
  std::vector<double> mapped_mb;
  std::vector<double> idle_mb;
  for (int i = 0; i < runs; ++i) {
    Run run;
    if (!start_once(argv[1], x, root, run)) {
      std::fprintf(stderr, "startup_time: run %d showed no window within 30 s\n", i + 1);
      return 1;
    }
    std::printf(
        "run %2d: %.3f s to the mapped window (%.2f s of processor), %.1f MB then, %.1f MB "
        "idle\n",
        i + 1, run.seconds, run.processor, run.mapped_mb, run.idle_mb);
    seconds.push_back(run.seconds);
    processor.push_back(run.processor);
    mapped_mb.push_back(run.mapped_mb);
    idle_mb.push_back(run.idle_mb);
  }
  std::printf(
      "median of %d: %.3f s (min %.3f, max %.3f), %.2f s of processor, %.1f MB at the map, "
      "%.1f MB idle\n",
      runs, median(seconds), *std::min_element(seconds.begin(), seconds.end()),
      *std::max_element(seconds.begin(), seconds.end()), median(processor), median(mapped_mb),
      median(idle_mb));
  xcb_disconnect(x);
  return 0;
}
