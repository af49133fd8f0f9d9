// How many downloads may run at once within the process's limit on open files. A
// running download holds its file, its connections and, while it converts, the
// converter's pipes; the session's queue lets no more run at once, so a download
// beyond what the limit leaves room for waits queued instead of failing for want of a
// descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelmora {

// The downloads of a process that may hold `open_files` descriptors: what is left once
// the kept connections and the rest of the program have theirs, shared out by what one
// download holds at most; at least one. 0 (unknown) counts as the usual 1,024.
std::size_t downloads_within_open_files(std::uint64_t open_files);

}  // namespace pelmora
