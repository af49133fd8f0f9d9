/*
 * Builds a stream request's Referer: the https home address of the Pelmora domain or its mirror,
 * and empty for streams on other servers.
 */
#include "grab/request_identity.h"

#include "list/link_recognition.h"

namespace pelmora {

std::string stream_referer(std::int32_t server, const std::string& url) {
  if (server != kPelmoraServer) {
    return {};
  }
  const std::string_view domain = url.find(kPelmoraAlternateDomain) != std::string::npos
                                      ? kPelmoraAlternateDomain
                                      : kPelmoraDomain;
  return "https://" + std::string(domain) + "/";
}

}  // namespace pelmora
