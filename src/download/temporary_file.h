// The download's temporary file: a new file with a random name in the item's folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "sys/unique_fd.h"

namespace pelmora {

struct TemporaryFile {
  std::string name;  // empty when no file was created
  UniqueFd fd;
};

// A random temporary name: eight lower-case letters and ".flv".
std::string random_temporary_name();
// Whether the name has the form of a random temporary name.
bool is_temporary_name(std::string_view name);

// Creates a new file in the folder under the next name. A file that already carries
// the name is never opened or truncated: the next name is tried instead. Gives up
// on any other error, or after many names in a row that exist (errno tells why).
TemporaryFile create_temporary_file(const std::string& folder,
                                    const std::function<std::string()>& next_name);

}  // namespace pelmora
