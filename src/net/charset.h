// Turns a fetched page into UTF-8 text by the charset its Content-Type declares.
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The "charset" parameter of a Content-Type value, lower-cased and unquoted; empty
// when there is none.
std::string declared_charset(std::string_view content_type);

// The body as UTF-8. A body without a declared charset, or declared as UTF-8, is
// returned unchanged; so is one whose charset the system does not know. Bytes that
// are invalid in the declared charset become U+FFFD.
std::string to_utf8(std::string_view body, std::string_view content_type);

}  // namespace pelmora
