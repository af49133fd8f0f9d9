/*
 * Reads the current proxy settings at each call and hands them to the client.
 */
#include "net/set_proxy.h"

#include "net/proxy_settings.h"

namespace pelmora {

void set_proxy(HttpClient& client) {
  client.use_proxy(current_proxy_settings());
}

}  // namespace pelmora
