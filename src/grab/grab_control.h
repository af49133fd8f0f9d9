// What the front ends and the grab share of one page grab: the flag that ends the Add
// command's wait, the grab's worker, and the HTTP client of the request in progress,
// so that a Stop or the window's close aborts that request at once.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "net/http_client.h"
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

  // Gives the grab up: raises grab_done, asks the worker to terminate and aborts the
  // request in progress. Does nothing to a grab that has ended.
  void stop();
  // True once the grab was given up or has raised grab_done.
  bool stopped() const;

  // The grab registers the client of each request for the time of the request.
  // Returns false, with the client aborted, when a stop came first.
  bool attach_client(HttpClient& client);
  void detach_client();

 private:
  std::mutex mutex_;
  HttpClient* client_ = nullptr;
};

// grab_done of a shared control as a flag of its own, for messages that lose their
// meaning once the grab was given up.
std::shared_ptr<const std::atomic<bool>> done_flag(const std::shared_ptr<GrabControl>& control);

}  // namespace pelmora
