#include "list/row_texts.h"

#include "util/format_helpers.h"

namespace pelmora {

std::string size_text(std::int64_t size) {
  return size == -1 ? "chunked" : FmtFileSize(size);
}

RowTexts initial_row_texts(const TItem& item) {
  return RowTexts{item.title, size_text(item.size), "0%"};
}

}  // namespace pelmora
