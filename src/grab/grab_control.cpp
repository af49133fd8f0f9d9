#include "grab/grab_control.h"

namespace pelmora {

void GrabControl::stop() {
  // The flag is raised before the client is looked at, and attach_client looks at the
  // flag after it stored the client, so one of the two sees the other.
  grab_done.store(true, std::memory_order_release);
  grab_thread.terminate();
  std::lock_guard lock(mutex_);
  if (client_ != nullptr) {
    client_->abort();
  }
}

bool GrabControl::stopped() const {
  return grab_done.load(std::memory_order_acquire) || grab_thread.terminated();
}

bool GrabControl::attach_client(HttpClient& client) {
  {
    std::lock_guard lock(mutex_);
    client_ = &client;
  }
  if (stopped()) {
    client.abort();
    return false;
  }
  return true;
}

void GrabControl::detach_client() {
  std::lock_guard lock(mutex_);
  client_ = nullptr;
}

std::shared_ptr<const std::atomic<bool>> done_flag(const std::shared_ptr<GrabControl>& control) {
  return {control, &control->grab_done};
}

}  // namespace pelmora
