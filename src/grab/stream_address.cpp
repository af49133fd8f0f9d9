/*
 * Fetches the page again and cuts out the stream of the requested quality with the grab's own
 * scraper. It then HEADs that stream, sending the trimmed page address as Referer, to get a new
 * address and length together.
 */
#include "grab/stream_address.h"

#include "grab/pelmora_page.h"
#include "util/trim_controls.h"

namespace pelmora {

std::optional<FreshStream> find_stream_again(const std::string& page_address,
                                             const std::string& old_address, bool hd,
                                             const HttpClientFactory& clients,
                                             const std::stop_token& stop) {
  const std::string address = trim_controls(page_address);
  try {
    const std::string page = clients.make(stop, RequestRole::kPage)->get(address);
    const PelmoraPageValues values = scrape_pelmora_page(page);
    const std::optional<std::string>& url = hd ? values.url_hq : values.url;
    // A missing or empty key gives no new stream. So does a step from https down to http.
    if (!url || url->empty() || leaves_https(old_address, *url)) {
      return std::nullopt;
    }
    const std::unique_ptr<HttpClient> head_client = clients.make(stop, RequestRole::kPage);
    head_client->set_referer(address);
    return FreshStream{*url, head_client->head(*url)};
  } catch (const HttpError&) {
    return std::nullopt;
  }
}

}  // namespace pelmora
