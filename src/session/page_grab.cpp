/*
 * Each PageGrab call forwards to the shared GrabControl: its grab_done flag, its stop, and the end
 * of its grab thread.
 */
#include "session/page_grab.h"

#include "grab/grab_control.h"

namespace pelmora {

bool PageGrab::done() const {
  return control_->grab_done.load(std::memory_order_acquire);
}

void PageGrab::stop() const {
  control_->stop();
}

bool PageGrab::wait_ended(std::chrono::steady_clock::time_point deadline) const {
  return control_->grab_thread.wait_finished(deadline);
}

}  // namespace pelmora
