// Text from outside (page titles, server messages, status lines) on its way to a
// terminal or a widget: control characters and escape sequences are taken out, so the
// text can neither steer the terminal nor break the lines around it, and lines are cut
// on character boundaries to a number of terminal columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

enum class LineBreaks { kDrop, kKeep };

// The text with invalid UTF-8 replaced by U+FFFD and every escape sequence, C0 control
// character, DEL and C1 control character (U+0080..U+009F) removed; line feeds stay
// when asked for.
std::string display_text(std::string_view text, LineBreaks breaks = LineBreaks::kDrop);

// The terminal columns the text takes: two for wide (East Asian) characters, none for
// combining marks, one for the rest.
std::size_t display_width(std::string_view text);

// The longest start of the text that ends on a character boundary and takes at most
// `columns` terminal columns.
std::string cut_to_width(std::string_view text, std::size_t columns);

}  // namespace pelmora
