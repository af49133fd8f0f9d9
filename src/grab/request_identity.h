// How the program's requests present themselves to the site: one user agent for every
// request (page, HEAD and stream alike, so a stream address that the site ties to the
// browser that asked for the page keeps working), and the Referer of a stream. The
// HEAD requests that ask for a stream's length send the page's address as Referer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

inline constexpr std::string_view kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/115.0.0.0 Safari/537.36";

// The Referer of a stream request: the Pelmora site's home address, or its mirror's
// when the stream lies there; empty (none) for other servers.
std::string stream_referer(std::int32_t server, const std::string& url);

}  // namespace pelmora
