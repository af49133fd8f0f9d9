#include "sys/open_file_limit.h"

#include <sys/resource.h>

namespace pelmora {

std::uint64_t raise_open_file_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    return 0;
  }
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // The system refuses a hard limit of "unlimited" as the soft one; the old limit
    // then stays.
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
      return static_cast<std::uint64_t>(raised.rlim_cur);
    }
  }
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

std::uint64_t open_file_limit() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? static_cast<std::uint64_t>(limit.rlim_cur) : 0;
}

}  // namespace pelmora
