// The addresses of one run of pelmora-dl: the lines of the batch file (or standard
// input), then those of the command line, each with where it came from.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

struct Address {
  std::string text;
  // "FILE:LINE" for a line of the batch file ("stdin:LINE" for standard input);
  // empty for an address of the command line.
  std::string origin;
};

// The batch file's addresses: every line but blank ones and those whose first
// character that is not blank is #, trimmed. "-" reads `standard_input`. Empty when
// the file cannot be read, is not a regular file or has a line longer than
// kLongestLine; `error` then says why.
std::optional<std::vector<Address>> read_batch_file(const std::string& file,
                                                    std::istream& standard_input,
                                                    std::string& error);

}  // namespace pelmora
