// Fuzz target: the file-name rule. The text after the last line feed is the page
// address, the rest the title. Every name must be one visible path component within
// the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "download/file_name_rule.h"
#include "util/display_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.rfind('\n');
  const std::string_view title = split == std::string_view::npos ? input : input.substr(0, split);
  const std::string_view page =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const std::string name = pelmora::file_name_for_title(title, page);
  const bool safe = !name.empty() && name.size() <= pelmora::base_name_limit() &&
                    pelmora::display_text(name) == name &&
                    name.find_first_of("/\\") == std::string::npos && name.front() != '.' &&
                    name.front() != ' ' && name.back() != ' ' &&
                    pelmora::file_name_for_title(name, "") == name;
  if (!safe) {
    std::abort();
  }
  return 0;
}
