// The number of files the process may hold open. Every download holds its file and
// its connection, and the converter's pipes come on top, so a program that runs many
// at once raises its own limit to the most the system allows it at start.
#pragma once

#include <cstdint>

namespace pelmora {

// Raises the soft limit on open files to the hard limit. Returns the soft limit in
// force afterwards (unchanged when it could not be raised).
std::uint64_t raise_open_file_limit();
// The soft limit on open files in force now; 0 when the system does not say.
std::uint64_t open_file_limit();

}  // namespace pelmora
