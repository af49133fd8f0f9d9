/*
 * Stopping a grab raises its flag and trips its worker; either one counts as stopped.
 */
#include "grab/grab_control.h"

namespace pelmora {

void GrabControl::stop() {
  grab_done.store(true, std::memory_order_release);
  grab_thread.terminate();
}

bool GrabControl::stopped() const {
  return grab_done.load(std::memory_order_acquire) || grab_thread.terminated();
}

std::shared_ptr<const std::atomic<bool>> done_flag(const std::shared_ptr<GrabControl>& control) {
  // An aliasing pointer: it keeps the control alive while pointing at its flag.
  return {control, &control->grab_done};
}

}  // namespace pelmora
