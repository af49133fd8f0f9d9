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
