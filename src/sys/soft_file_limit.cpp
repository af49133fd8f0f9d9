/*
 * Reads the soft open-file limit; an unlimited or unreadable limit comes back as the largest
 * 64-bit value.
 */
#include "sys/soft_file_limit.h"

#include <sys/resource.h>

#include <limits>

namespace pelmora {

std::uint64_t soft_open_file_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace pelmora
