// Fuzz target: the reader of the window's stored values, on any settings file text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/ini_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  pelmora::ini_value_in(content, "General", "path");
  pelmora::ini_value_in(content, "", "path");
  pelmora::unescape_ini_value(content);
  return 0;
}
