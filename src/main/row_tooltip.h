// The tooltip of a row of the download list, composed in one place: while the item
// downloads, its speed and time left, or when it waits to try again, when and why.
// Lines of plain text, returned ready for Qt's tooltip so that no text in it is ever
// read as markup.
#pragma once

#include <QString>

#include "list/item.h"
#include "list/row_texts.h"

namespace pelmora {

// What a screen reader says of a row beside its cells: its Progress text, then why
// it failed, when it tries again, or its speed and time left.
QString spoken_status(const RowTexts& texts, const ItemProgress& progress, char separator);
// Empty when there is nothing to say, so the row shows no tooltip.
QString row_tooltip(const ItemProgress& progress, char separator);
// The speed and time-left texts of the info dialog; empty while unknown.
QString speed_line(const ItemProgress& progress, char separator);
QString time_left_line(const ItemProgress& progress);
// "retrying in 8 s (3 of 5): stalled for 30 s" while the download waits to try again;
// empty otherwise.
QString retry_line(const ItemProgress& progress);

}  // namespace pelmora
