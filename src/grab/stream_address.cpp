#include "grab/stream_address.h"

#include "grab/pelmora_markers.h"
#include "grab/pelmora_page.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

// Runs one request of the client while it is registered for stops.
template <typename Request>
bool tracked(HttpClient& client, const TrackClient& track, Request request) {
  if (!track(&client)) {
    return false;
  }
  try {
    request();
  } catch (const HttpError&) {
    track(nullptr);
    return false;
  }
  track(nullptr);
  return true;
}

}  // namespace

std::optional<FreshStream> find_stream_again(const std::string& page_address,
                                             const std::string& old_address, bool hd,
                                             const NetworkSettings& network,
                                             const TrackClient& track) {
  const std::string address = trim_controls(page_address);
  const std::string agent(pelmora_markers::kUserAgent);
  std::string page;
  HttpClient page_client(network);
  page_client.set_user_agent(agent);
  if (!tracked(page_client, track, [&] { page = page_client.get(address); })) {
    return std::nullopt;
  }
  const PelmoraPageValues values = scrape_pelmora_page(page);
  const std::optional<std::string>& url = hd ? values.url_hq : values.url;
  if (!url || url->empty() || leaves_https(old_address, *url)) {
    return std::nullopt;
  }
  FreshStream fresh{*url, -1};
  HttpClient head_client(network);
  head_client.set_user_agent(agent);
  head_client.set_referer(address);
  if (!tracked(head_client, track, [&] { fresh.size = head_client.head(fresh.url); })) {
    return std::nullopt;
  }
  return fresh;
}

}  // namespace pelmora
