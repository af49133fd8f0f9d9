// Fuzz target: the decoder of scraped text and the clean-up that a title gets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "download/title_cleanup.h"
#include "grab/decode_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string decoded = pelmora::_decode_name(text);
  const std::string cleaned = pelmora::clean_title(decoded);
  // Nothing of the clean-up set is left, and the ends carry no blank or control.
  if (cleaned.find_first_of("\n\r\"*-/:?\\|") != std::string::npos ||
      (!cleaned.empty() && (static_cast<unsigned char>(cleaned.front()) <= ' ' ||
                            static_cast<unsigned char>(cleaned.back()) <= ' '))) {
    std::abort();
  }
  return 0;
}
