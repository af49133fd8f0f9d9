// The text operations the page grabber cuts values with. Positions count from 1,
// and a search that finds nothing gives 0, so a missing mark makes every later
// search of the same chain find nothing too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora::page_text {

using Pos = std::ptrdiff_t;

// Position of the first occurrence of pattern that starts at or after from; 0 when
// there is none, when from is below 1, or when the text is empty.
Pos find(std::string_view text, std::string_view pattern, Pos from);
// The count characters from position from on, clipped at the end of the text; empty
// when count is 0 or negative. A position below 1 counts as 1.
std::string cut(std::string_view text, Pos from, Pos count);

}  // namespace pelmora::page_text
