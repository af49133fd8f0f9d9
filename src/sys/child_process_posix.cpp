// ChildProcess on POSIX systems: posix_spawn with explicit file actions, a pipe for the
// captured stream, poll(2) for reads with a time-out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "sys/child_process.h"

namespace pelmora {

namespace {

void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// Spawn attributes that give the child a clean start: its own process group (so a
// forced end reaches whatever it starts), no blocked signals and the default action
// for the signals a front end may catch or ignore.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attr_);
    sigset_t empty;
    sigemptyset(&empty);
    ::posix_spawnattr_setsigmask(&attr_, &empty);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) {
      sigaddset(&defaults, sig);
    }
    ::posix_spawnattr_setsigdefault(&attr_, &defaults);
    ::posix_spawnattr_setpgroup(&attr_, 0);
    ::posix_spawnattr_setflags(
        &attr_,
        static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP));
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill();
    wait();
  }
  close_fd(read_fd_);
}

bool ChildProcess::start(const std::vector<std::string>& args, Captured captured) {
  if (pid_ > 0 || args.empty()) {
    return false;
  }
  // Close-on-exec keeps both ends out of programs that other threads start meanwhile;
  // the child gets its copy of the write end through dup2, which clears the flag.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    return false;
  }
  const int pipe_target = captured == Captured::ErrorOutput ? STDERR_FILENO : STDOUT_FILENO;
  const int null_target = captured == Captured::ErrorOutput ? STDOUT_FILENO : STDERR_FILENO;

  FileActions actions;
  ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(actions.get(), null_target, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.get(), fds[1], pipe_target);

  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  char* empty_environment[] = {nullptr};

  SpawnAttributes attributes;
  pid_t pid = -1;
  const int error =
      ::posix_spawn(&pid, argv[0], actions.get(), attributes.get(), argv.data(), empty_environment);
  ::close(fds[1]);
  if (error != 0) {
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
