/*
 * Holds one process-wide proxy source behind a mutex; install replaces it, and reads copy it under
 * the lock.
 */
#include "net/proxy_settings.h"

#include <mutex>

namespace pelmora {
namespace {

std::mutex& source_mutex() {
  static std::mutex mutex;
  return mutex;
}

ProxySource& installed_source() {
  static ProxySource source;
  return source;
}

}  // namespace

void install_proxy_source(ProxySource source) {
  std::lock_guard lock(source_mutex());
  installed_source() = std::move(source);
}

ProxySettings current_proxy_settings() {
  ProxySource source;
  {
    std::lock_guard lock(source_mutex());
    // Copied so that the source runs outside the lock and may itself install a new source.
    source = installed_source();
  }
  return source ? source() : ProxySettings{};
}

}  // namespace pelmora
