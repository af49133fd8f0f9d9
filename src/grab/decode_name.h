// Decoder for text cut out of a video page: the few character references, percent
// escapes and escaped slashes that titles and embedded stream addresses carry.
#pragma once

#include <string>

namespace pelmora {

// Runs the fixed sequence of replace-all passes; pure, safe from any thread.
std::string _decode_name(const std::string& name);

}  // namespace pelmora
