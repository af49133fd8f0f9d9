// The clean-up a scraped title gets before it becomes the item's caption and file
// name: characters that file systems or the list refuse, and the name of another
// video service, are taken out.
#pragma once

#include <string>

namespace pelmora {

// Deletes every character of the clean-up set, then every "youtube" in any letter
// case, then leading and trailing characters whose code is 32 or less.
std::string clean_title(const std::string& title);

}  // namespace pelmora
