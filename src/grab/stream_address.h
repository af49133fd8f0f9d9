// The stream address of a page found again, for a download whose address stopped
// working (signed addresses expire): the page is fetched, the stream of the same
// quality cut out of it, and its length asked for with HEAD, as the grab does, but
// without touching any item or showing any message.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "net/http_client_factory.h"

namespace pelmora {

struct FreshStream {
  std::string url;
  std::int64_t size = -1;  // the HEAD's Content-Length; -1 when it had none
};

// The page's HD (720p) stream when hd, else its standard stream, in place of the
// stream at `old_address`. Empty when the page request or the HEAD fails or is
// stopped, the page has no such stream, or the new address leaves https for http where
// the old one was on https: a new address follows the rule of a redirect.
std::optional<FreshStream> find_stream_again(const std::string& page_address,
                                             const std::string& old_address, bool hd,
                                             const HttpClientFactory& clients,
                                             const std::stop_token& stop);

}  // namespace pelmora
