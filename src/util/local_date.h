// Today's date in the local time zone, as file names and records carry it.
#pragma once

#include <string>

namespace pelmora {

// YYYY-MM-DD.
std::string local_date_today();

}  // namespace pelmora
