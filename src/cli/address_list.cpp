#include "cli/address_list.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/translation.h"
#include "sys/user_folders.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

std::vector<Address> addresses_in(std::istream& input, const std::string& name) {
  std::vector<Address> addresses;
  std::string line;
  for (int number = 1; std::getline(input, line); ++number) {
    std::string text = trim_controls(line);
    if (!text.empty() && text.front() != '#') {
      addresses.push_back({std::move(text), name + ":" + std::to_string(number)});
    }
  }
  return addresses;
}

}  // namespace

std::optional<std::vector<Address>> read_batch_file(const std::string& file,
                                                    std::istream& standard_input,
                                                    std::string& error) {
  if (file == "-") {
    std::vector<Address> addresses = addresses_in(standard_input, "stdin");
    if (standard_input.bad()) {
      error = _("standard input could not be read");
      return std::nullopt;
    }
    return addresses;
  }
  if (is_existing_folder(file)) {
    error = format_text(_("%s: is a folder"), file.c_str());
    return std::nullopt;
  }
  std::ifstream input(file);
  if (!input) {
    error = file + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<Address> addresses = addresses_in(input, file);
  if (input.bad()) {
    error = format_text(_("%s: could not be read"), file.c_str());
    return std::nullopt;
  }
  return addresses;
}

}  // namespace pelmora
