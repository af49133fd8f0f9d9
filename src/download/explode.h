// Splits a text at a separator; the converter's progress reader uses it to take a
// duration report apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

using TDynStringArray = std::vector<std::string>;

// The parts of text between the separators. Limit 0 means no limit, a positive limit
// gives at most that many parts (the last holds the rest), a negative one gives none.
// An empty text gives no parts, an empty separator the whole text; a separator at the
// very end gives no empty last part. The text ends at its first NUL character.
TDynStringArray explode(const std::string& separator, const std::string& text, std::int32_t limit);

}  // namespace pelmora
