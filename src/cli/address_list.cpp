/*
 * Reads a batch file, or standard input when it is named "-", into addresses, each tagged with its
 * source name and line number. read_batch_file opens the file and hands addresses_in a reader for
 * it. addresses_in trims each line, drops blank and # lines, and turns a too-long line or a read
 * failure into an error.
 */
#include "cli/address_list.h"

#include "cli/text_file.h"
#include "cli/translation.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

// The addresses among the lines, or why the lines could not be read.
std::optional<std::vector<Address>> addresses_in(
    const std::function<LinesRead(const TakeLine&)>& read_all, const std::string& name,
    std::string& error) {
  std::vector<Address> addresses;
  const LinesRead read = read_all([&](std::size_t number, const std::string& line) {
    std::string text = trim_controls(line);
    // Tested on the trimmed text, so a line that trims to nothing is dropped and # is looked for
    // in the first remaining character.
    if (!text.empty() && text.front() != '#') {
      addresses.push_back({std::move(text), name + ":" + std::to_string(number)});
    }
  });
  // A too-long line is reported before a read error, and either one discards every address
  // collected so far.
  if (read.too_long != 0) {
    error = too_long_error(name, read.too_long);
    return std::nullopt;
  }
  if (read.read_error) {
    error = format_text(_("%s: could not be read"), name.c_str());
    return std::nullopt;
  }
  return addresses;
}

}  // namespace

std::optional<std::vector<Address>> read_batch_file(const std::string& file,
                                                    std::istream& standard_input,
                                                    std::string& error) {
  if (file == "-") {
    return addresses_in(
        [&standard_input](const TakeLine& take) { return read_lines(standard_input, take); },
        "stdin", error);
  }
  UniqueFd fd;
  // Links are followed; a nonzero failure code becomes the message after the file name.
  if (const int failure = open_text_file(file, Links::kFollow, fd); failure != 0) {
    error = file + ": " + text_file_error(failure);
    return std::nullopt;
  }
  return addresses_in([&fd](const TakeLine& take) { return read_lines(fd.get(), take); }, file,
                      error);
}

}  // namespace pelmora
