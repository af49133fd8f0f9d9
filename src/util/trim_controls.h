// Trimming of leading and trailing blanks and control characters (every byte whose
// code is 32 or less) off typed links, scraped texts, header lines and times, and the
// test for control characters inside a value that goes back into a request.
// Bytes of multi-byte UTF-8 characters are above 127, so they are never trimmed.
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The part of text without leading and trailing characters whose code is 32 or less.
std::string_view trim_controls_view(std::string_view text);

// The same, as a string of its own.
std::string trim_controls(std::string_view text);

// True when the text holds a control character (a byte below 32, tab included, or
// DEL): in a header of a request, a CR or LF would end the line and start another
// header, and no header value the program echoes may hold any of them.
bool has_control_characters(std::string_view text);

}  // namespace pelmora
