/*
 * Formats the current local date as YYYY-MM-DD using localtime_r, which fills a local struct
 * instead of shared static storage.
 */
#include "util/local_date.h"

#include <ctime>

namespace pelmora {

std::string local_date_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace pelmora
