#include "download/space_check.h"

#include "download/failure_reasons.h"
#include "sys/file_ops.h"

namespace pelmora {

ReasonText space_shortfall(std::int64_t length, std::int64_t on_disk, std::int64_t free) {
  const std::int64_t needed = length - on_disk;
  if (length < 0 || free < 0 || needed <= free) {
    return {};
  }
  return space_reason(needed, free);
}

ReasonText folder_space_shortfall(const std::string& folder, std::int64_t length,
                                  std::int64_t on_disk, const FreeSpace& free_space) {
  // Nothing to ask the file system about when nothing is known to come.
  if (length < 0) {
    return {};
  }
  const std::int64_t free = free_space ? free_space(folder) : pelmora::free_space(folder);
  return space_shortfall(length, on_disk, free);
}

}  // namespace pelmora
