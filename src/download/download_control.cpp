#include "download/download_control.h"

namespace pelmora {

void DownloadControl::stop() {
  // The request is raised before the client is looked at, and attach_client looks
  // at the request after it stored the client, so one of the two sees the other.
  worker_.terminate();
  std::lock_guard lock(mutex_);
  if (client_ != nullptr) {
    client_->abort();
  }
  stopped_.notify_all();
}

bool DownloadControl::pause(std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, time, [this] { return worker_.terminated(); });
}

bool DownloadControl::attach_client(HttpClient& client) {
  {
    std::lock_guard lock(mutex_);
    client_ = &client;
  }
  if (worker_.terminated()) {
    client.abort();
    return false;
  }
  return true;
}

void DownloadControl::detach_client() {
  std::lock_guard lock(mutex_);
  client_ = nullptr;
}

}  // namespace pelmora
