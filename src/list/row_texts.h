// The texts of an item's row when the row is added.
#pragma once

#include "list/item.h"

namespace pelmora {

// Size column text: "chunked" for an unknown size (-1), else FmtFileSize of the size.
std::string size_text(std::int64_t size);
// Caption = title, Size = size_text(size), Progress = "0%".
RowTexts initial_row_texts(const TItem& item);

}  // namespace pelmora
