// The stream address of a page found again, for a download whose address stopped
// working (signed addresses expire): the page is fetched, the stream of the same
// quality cut out of it, and its length asked for with HEAD, as the grab does, but
// without touching any item or showing any message.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/http_client.h"
#include "net/network_settings.h"

namespace pelmora {

struct FreshStream {
  std::string url;
  std::int64_t size = -1;  // the HEAD's Content-Length; -1 when it had none
};

// Registers the client of the request under way so that a stop can abort it; called
// with nullptr when the request is over. Returns false when a stop came first.
using TrackClient = std::function<bool(HttpClient*)>;

// The page's HD (720p) stream when hd, else its standard stream, in place of the
// stream at `old_address`. Empty when the page request or the HEAD fails, the page
// has no such stream, or the new address leaves https for http where the old one was
// on https: a new address follows the rule of a redirect.
std::optional<FreshStream> find_stream_again(const std::string& page_address,
                                             const std::string& old_address, bool hd,
                                             const NetworkSettings& network,
                                             const TrackClient& track);

}  // namespace pelmora
