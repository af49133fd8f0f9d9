// The tooltip of a row of the download list, composed in one place: while the item
// downloads, its speed and time left. Lines of plain text, returned ready for Qt's
// tooltip so that no text in it is ever read as markup.
#pragma once

#include <QString>

#include "list/item.h"

namespace pelmora {

// Empty when there is nothing to say, so the row shows no tooltip.
QString row_tooltip(const ItemProgress& progress, char separator);
// The speed and time-left texts of the info dialog; empty while unknown.
QString speed_line(const ItemProgress& progress, char separator);
QString time_left_line(const ItemProgress& progress);

}  // namespace pelmora
