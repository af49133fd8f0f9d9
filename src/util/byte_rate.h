// A speed limit as people type and read it: bytes per second as a whole or decimal
// number, with an optional suffix K, M or G (either case) for KiB, MiB or GiB, as
// download tools on the command line read them: "500K", "1M", "1.5m", "0". Both front
// ends take their speed limit through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// The bytes per second the text names, rounded down; nothing when it names no speed:
// empty, a sign, another suffix, more than one dot, a value above kLargestByteRate, or
// a value above 0 that rounds down to 0.
std::optional<std::int64_t> parse_byte_rate(std::string_view text);

// About 1 PiB/s: a larger value is surely a typing mistake.
inline constexpr std::int64_t kLargestByteRate = std::int64_t{1} << 50;

// A speed above 0 in the largest unit of B/s, KiB/s, MiB/s and GiB/s that it fills,
// with at most two decimals and no trailing zeros: "512 KiB/s", "1.5 MiB/s".
std::string byte_rate_text(std::int64_t bytes_per_second, char separator);

}  // namespace pelmora
