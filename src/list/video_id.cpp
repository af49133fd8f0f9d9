/*
 * Extracts a video identifier: "a/b/?x" gives "b", and text without any '/' comes back whole.
 */
#include "list/video_id.h"

namespace pelmora {

std::string_view video_id(std::string_view page_address) {
  page_address = page_address.substr(0, page_address.find_first_of("?#"));
  while (!page_address.empty() && page_address.back() == '/') {
    page_address.remove_suffix(1);
  }
  return page_address.substr(page_address.rfind('/') + 1);
}

}  // namespace pelmora
