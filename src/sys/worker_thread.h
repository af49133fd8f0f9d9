// The program's worker threads. A worker is created suspended, runs its body once at
// the lowest priority after start(), and frees itself when the body returns. It is
// stopped only by a terminate request that the body polls. An exception that escapes
// the body ends only the worker, never the program: it is reported on stderr.
//
// A program without a window to keep responsive (the command line) may run its
// workers at its own priority instead; see run_workers_at_caller_priority().
//
// A WorkerThread value is a shareable handle to the worker's control block, so it
// stays safe to use after the thread has ended: terminate() then only sets the flag and
// finished() is true. Every worker gets a run identifier that is never 0 and never
// reused while the program runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace pelmora {

// The niceness of a worker thread on Linux. Workers yield to the user's interactive
// programs, like the platform's lowest thread priority (two steps below normal, not
// idle); the strongest niceness (19) would instead starve a download whenever
// anything else wants the processor, a local server included.
constexpr int kWorkerNiceness = 10;

class WorkerThread {
 public:
  // The body receives the handle of its own worker, to poll terminated().
  using Body = std::function<void(const WorkerThread& self)>;

  // An empty handle that refers to no worker.
  WorkerThread() = default;

  // Creates a suspended worker that will run the body once started.
  static WorkerThread create(Body body);

  // Starts the worker at the lowest priority; later calls do nothing.
  void start() const;
  // Runs the callback on the worker's thread once the body has returned, just before
  // finished() turns true. Set it before start().
  void on_finished(std::function<void()> callback) const;
  // Asks the body to stop: trips the worker's stop token, which aborts the requests,
  // waits and converter runs that watch it, and the body ends at its next poll. On an
  // ended worker it only trips the token, which nobody watches any more.
  void terminate() const;
  bool terminated() const;
  // The token that terminate() trips; everything the body starts watches it.
  std::stop_token stop_token() const;
  // True once the body has returned.
  bool finished() const;
  // Waits until the body has returned or the deadline passes; true when it returned.
  bool wait_finished(std::chrono::steady_clock::time_point deadline) const;
  std::uint32_t id() const;

  explicit operator bool() const { return state_ != nullptr; }

 private:
  struct State;
  explicit WorkerThread(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

// Waits for the time unless the token trips first; false when it tripped.
bool wait_unless_stopped(const std::stop_token& stop, std::chrono::milliseconds time);

// The next run identifier: never 0, never given twice in a run.
std::uint32_t next_run_id();

// Makes every worker started from now on keep the priority of the thread that starts
// it instead of lowering its own. For programs with no interactive thread of their
// own, whose downloads should not yield to everything else the user runs.
void run_workers_at_caller_priority();

}  // namespace pelmora
