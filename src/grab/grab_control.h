// What the session and the grab share of one page grab: the flag that ends the Add
// command's wait and the grab's worker, whose stop token aborts the request in
// progress, so that a Stop or the window's close ends it at once.
#pragma once

#include <atomic>
#include <memory>

#include "sys/worker_thread.h"

namespace pelmora {

class GrabControl {
 public:
  GrabControl() = default;
  GrabControl(const GrabControl&) = delete;
  GrabControl& operator=(const GrabControl&) = delete;

  // False while a grab runs; raised by the grab on every way out, after its last
  // change to the item, and by stop().
  std::atomic<bool> grab_done{true};
  // The grab's worker; set once before it starts. The handle stays valid after the
  // thread has ended.
  WorkerThread grab_thread;

  // Gives the grab up: raises grab_done and trips the worker's stop token, which
  // aborts the request in progress. Does nothing to a grab that has ended.
  void stop();
  // True once the grab was given up or has raised grab_done.
  bool stopped() const;
};

// grab_done of a shared control as a flag of its own, for messages that lose their
// meaning once the grab was given up.
std::shared_ptr<const std::atomic<bool>> done_flag(const std::shared_ptr<GrabControl>& control);

}  // namespace pelmora
