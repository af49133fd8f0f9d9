// The number of files the process may hold open now (its soft limit), for the parts
// that keep their work within it.
#pragma once

#include <cstdint>

namespace pelmora {

// The soft limit on open files; the largest value when there is none or it cannot
// be read.
std::uint64_t soft_open_file_limit();

}  // namespace pelmora
