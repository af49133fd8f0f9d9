// Small conversions shared by the list, the page grabber and the download thread.
// All of them are safe to call from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// Seconds to "hh:mm:ss"; hours are not limited to two digits.
std::string SecToTime(std::int32_t Sec);
// A clock time "h[:m[:s]][<separator>ms]" to seconds; throws std::invalid_argument on
// text that is not a time (hours above 23, minutes or seconds above 59, milliseconds
// above 999).
double TimeToSec(std::string_view tempo, char separator);
// A byte count as "977 Kb", "1.00 Mb" or "12 b", with the decimal separator.
std::string FmtFileSize(std::int64_t size, char separator);
// A random text of the pattern's length: each digit selects a pool of characters
// (4 digits, 2 lower-case letters, 1 upper-case letters, added up).
std::string RandomString(std::string_view expr);

}  // namespace pelmora
