// Fuzz target: the reader of the converter's reports. The input is the converter's
// error output; each record-separator byte (0x1e) ends one read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "download/converter_reports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view output(reinterpret_cast<const char*>(data), size);
  pelmora::ConverterProgress progress;
  pelmora::DecimalSeparator separator('.');
  for (;;) {
    const std::size_t end = output.find('\x1e');
    pelmora::read_converter_reports(output.substr(0, end), progress, separator);
    pelmora::converter_percent(progress);
    if (end == std::string_view::npos) {
      break;
    }
    output.remove_prefix(end + 1);
  }
  return 0;
}
