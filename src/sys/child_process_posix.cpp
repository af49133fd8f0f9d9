// ChildProcess on POSIX systems: fork and exec with explicit steps in the child, a pipe
// for the captured stream, poll(2) for reads with a time-out. The child is not started
// with posix_spawn because on Linux it must also ask for a parent-death signal before
// it runs the program, which no spawn attribute can do.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <array>
#include <cerrno>
#include <string>

#include "sys/child_process.h"

namespace pelmora {

namespace {

void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// What the child needs, prepared before the fork: after it, in a program with threads,
// the child may only make async-signal-safe calls, so nothing is allocated there.
struct ChildSetup {
  char* const* argv;
  int pipe_write;
  int pipe_target;
  int null_target;
  int report_write;  // where the child writes errno when it cannot run the program
  pid_t parent;
  const int* handed;  // the descriptors that become 3, 4, ...
  std::size_t handed_count;
};

constexpr int kFirstHanded = 3;

[[noreturn]] void fail_in_child(int report_write) {
  const int error = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(report_write, &error, sizeof error);
  ::_exit(127);
}

// Runs in the child: a clean start for the program, then the program.
[[noreturn]] void run_child(const ChildSetup& setup) {
  // The default action for every signal the program may catch or ignore; caught ones
  // would otherwise run the program's handlers here, ignored ones stay ignored across
  // exec.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    ::sigaction(sig, &default_action, nullptr);
  }
  // Its own process group, so a forced end reaches whatever it starts.
  ::setpgid(0, 0);
#ifdef __linux__
  // The child is killed when the thread that started it ends, so it never outlives the
  // program, whatever killed the program. A parent that died before this call is
  // caught by the check after it: the child has been handed to another process then.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != setup.parent) {
    fail_in_child(setup.report_write);
  }
#endif
  const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd < 0 || ::dup2(null_fd, STDIN_FILENO) < 0 || ::dup2(null_fd, setup.null_target) < 0 ||
      ::dup2(setup.pipe_write, setup.pipe_target) < 0) {
    fail_in_child(setup.report_write);
  }
  // The handed descriptors and the report pipe first move above the numbers the handed
  // ones take, so that placing one never overwrites another, or the report pipe, before
  // its turn. The copies above are closed by the exec; dup2 clears that flag on the
  // placed ones.
  const int above = kFirstHanded + static_cast<int>(setup.handed_count);
  const int report = ::fcntl(setup.report_write, F_DUPFD_CLOEXEC, above);
  if (report < 0) {
    fail_in_child(setup.report_write);
  }
  std::array<int, ChildProcess::kMostHanded> lifted{};
  for (std::size_t i = 0; i < setup.handed_count; ++i) {
    lifted[i] = ::fcntl(setup.handed[i], F_DUPFD_CLOEXEC, above);
    if (lifted[i] < 0) {
      fail_in_child(report);
    }
  }
  for (std::size_t i = 0; i < setup.handed_count; ++i) {
    if (::dup2(lifted[i], kFirstHanded + static_cast<int>(i)) < 0) {
      fail_in_child(report);
    }
  }
  sigset_t unblocked;
  sigemptyset(&unblocked);
  ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
  char* empty_environment[] = {nullptr};
  ::execve(setup.argv[0], setup.argv, empty_environment);
  fail_in_child(report);
}

}  // namespace

std::string handed_file_path(std::size_t index) {
  return "/proc/self/fd/" + std::to_string(kFirstHanded + static_cast<int>(index));
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill();
    wait();
  }
  close_fd(read_fd_);
}

bool ChildProcess::start(const std::vector<std::string>& args, Captured captured,
                         std::span<const int> handed) {
  if (pid_ > 0 || args.empty() || handed.size() > kMostHanded) {
    return false;
  }
  // Close-on-exec keeps every end out of programs that other threads start meanwhile;
  // the child gets its copy of the write end through dup2, which clears the flag.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    return false;
  }
  // Closed by a successful exec, so a read that finds it empty means the program runs.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  const ChildSetup setup{argv.data(),
                         fds[1],
                         captured == Captured::ErrorOutput ? STDERR_FILENO : STDOUT_FILENO,
                         captured == Captured::ErrorOutput ? STDOUT_FILENO : STDERR_FILENO,
                         report[1],
                         ::getpid(),
                         handed.data(),
                         handed.size()};

  // Signals wait until the child has set their default actions.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t pid = ::fork();
  if (pid == 0) {
    run_child(setup);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::close(fds[1]);
  ::close(report[1]);
  if (pid < 0) {
    ::close(fds[0]);
    ::close(report[0]);
    return false;
  }
  int child_error = 0;
  ssize_t count;
  do {
    count = ::read(report[0], &child_error, sizeof child_error);
  } while (count < 0 && errno == EINTR);
  ::close(report[0]);
  if (count > 0) {
    int ignored;
    while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    return false;
  }
  pid_ = pid;
  read_fd_ = fds[0];
  return true;
}
ChildProcess::ReadResult ChildProcess::read(std::span<char> buffer,
                                            std::chrono::milliseconds timeout) {
  if (read_fd_ < 0) {
    return {ReadState::Ended, 0};
  }
  pollfd entry{read_fd_, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) {
    return {ReadState::TimedOut, 0};
  }
  ssize_t count;
  do {
    count = ::read(read_fd_, buffer.data(), buffer.size());
  } while (count < 0 && errno == EINTR);
  if (count <= 0) {
    close_fd(read_fd_);
    return {ReadState::Ended, 0};
  }
  return {ReadState::Data, static_cast<std::size_t>(count)};
}

std::string ChildProcess::read_until(std::chrono::steady_clock::time_point deadline) {
  constexpr std::chrono::milliseconds kReadTimeout{100};
  std::array<char, 4096> buffer{};
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    const ReadResult result = read(buffer, kReadTimeout);
    if (result.state == ReadState::Ended) {
      break;
    }
    text.append(buffer.data(), result.count);
  }
  return text;
}

void ChildProcess::kill() {
  if (pid_ > 0) {
    // The child leads its own process group; the group id stays reserved until the
    // child has been waited for, so this never reaches a stranger.
    ::kill(-pid_, SIGKILL);
  }
}

ExitStatus ChildProcess::wait() {
  ExitStatus status;
  if (pid_ > 0) {
    int raw = 0;
    pid_t result;
    do {
      result = ::waitpid(pid_, &raw, 0);
    } while (result < 0 && errno == EINTR);
    pid_ = -1;
    if (result > 0 && WIFEXITED(raw)) {
      status.exited = true;
      status.code = WEXITSTATUS(raw);
    } else if (result > 0 && WIFSIGNALED(raw)) {
      status.code = WTERMSIG(raw);
    }
  }
  close_fd(read_fd_);
  return status;
}

}  // namespace pelmora
