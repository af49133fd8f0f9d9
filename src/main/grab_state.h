// The state one page grab shares between the Add command, the wait dialog's Stop
// button and the grab thread: the flag that ends the Add command's wait and the
// handle of the grab thread that the last Add command started.
#pragma once

#include <atomic>

#include "sys/worker_thread.h"

namespace pelmora {

struct GrabState {
  // False while a page grab runs; raised by the grabber on every way out and by the
  // wait dialog's Stop.
  std::atomic<bool> grab_done{true};
  // The handle stays valid after the thread has ended, so Stop may test it safely.
  WorkerThread grab_thread;
};

}  // namespace pelmora
