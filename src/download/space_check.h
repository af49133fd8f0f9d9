// Whether a download fits in its folder before it writes: the bytes still to come
// against what the folder's file system has free for this user. A download that
// cannot fit fails at once with its reason instead of filling the disk first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "util/reason_text.h"

namespace pelmora {

// The bytes free for this user in a folder, -1 when unknown: the system's figure
// (free_space of the file operations), or a test's.
using FreeSpace = std::function<std::int64_t(const std::string& folder)>;

// Why the rest of a file of `length` bytes, of which `on_disk` are written, cannot fit
// in `free` bytes: "not enough space (needs 2.0 GB, 1.5 GB free)". Empty when it fits
// or when the length or the free space is unknown (-1).
ReasonText space_shortfall(std::int64_t length, std::int64_t on_disk, std::int64_t free);

// The same for the folder, whose free space `free_space` tells; the system's figure
// when it is empty.
ReasonText folder_space_shortfall(const std::string& folder, std::int64_t length,
                                  std::int64_t on_disk, const FreeSpace& free_space = {});

}  // namespace pelmora
