// A child program started from an argument list, never through a shell, with an
// empty environment. One of its two output streams is read through a pipe; the other
// one and its input lie on the null device. Reads can give up after a time-out, so a
// caller that waits for output still sees its own stop requests. On Linux the child is
// killed when the thread that started it ends, so a program that is killed leaves no
// child running: start, read and wait for a child on one thread. Open files may be
// handed to the child as its descriptors 3, 4, ...
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// How a child program ended.
struct ExitStatus {
  bool exited = false;  // it returned from main or called exit
  int code = -1;        // its exit code when it exited, else the signal that ended it

  bool success() const { return exited && code == 0; }
};

// The path by which a child opens the descriptor it was handed at `index` (0 for the
// first): it leads to the very file the descriptor is open on, whatever has become of
// the file's name in its folder since.
std::string handed_file_path(std::size_t index);

class ChildProcess {
 public:
  enum class Captured { ErrorOutput, Output };
  enum class ReadState { Data, TimedOut, Ended };
  struct ReadResult {
    ReadState state = ReadState::Ended;
    std::size_t count = 0;  // bytes placed in the buffer when state is Data
  };

  ChildProcess() = default;
  // A child that is still running is ended and waited for.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The most descriptors a child can be handed.
  static constexpr std::size_t kMostHanded = 4;

  // Starts args[0] (a path; no search) with args as its argument list, and the
  // descriptors `handed` as its descriptors 3, 4, ... in their order. False when the
  // program could not be started; nothing is left running then.
  bool start(const std::vector<std::string>& args, Captured captured = Captured::ErrorOutput,
             std::span<const int> handed = {});
  // Reads what the child wrote to the captured stream, at most buffer.size() bytes,
  // waiting at most `timeout` for something to arrive.
  ReadResult read(std::span<char> buffer, std::chrono::milliseconds timeout);
  // Everything the child writes to the captured stream until it closes the stream or
  // the deadline passes, whichever comes first.
  std::string read_until(std::chrono::steady_clock::time_point deadline);
  // Ends the child at once (it and the programs it started in its process group).
  void kill();
  // Waits without a time limit until the child has ended, and closes the pipe.
  ExitStatus wait();

 private:
  int pid_ = -1;
  int read_fd_ = -1;
};

}  // namespace pelmora
