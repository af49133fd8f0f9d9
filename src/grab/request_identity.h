// How the program's requests present themselves to the site: the user agent of each
// kind of request, and the Referer of a stream. The page and the HEAD requests that ask
// for a stream's length present a current browser; the stream requests (their retries
// and pieces too) present the download client's own agent. The HEAD requests send the
// page's address as Referer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/user_agents.h"

namespace pelmora {

inline constexpr std::string_view kPageUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/115.0.0.0 Safari/537.36";
inline constexpr std::string_view kStreamUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

// The agents above, as the client factory takes them.
inline UserAgents program_user_agents() {
  return {std::string(kPageUserAgent), std::string(kStreamUserAgent)};
}

// The Referer of a stream request: the Pelmora site's home address, or its mirror's
// when the stream lies there; empty (none) for other servers.
std::string stream_referer(std::int32_t server, const std::string& url);

}  // namespace pelmora
