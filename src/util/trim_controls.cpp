/*
 * Trims bytes of code 32 or less off both ends of a text, as a view into the caller's buffer or as
 * a copy of its own, and finds bytes below 32 or DEL anywhere in a text.
 */
#include "util/trim_controls.h"

namespace pelmora {
namespace {

bool is_control_or_blank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

// The view points into the caller's buffer, which must outlive it. An all-blank or empty text
// gives an empty view.
std::string_view trim_controls_view(std::string_view text) {
  while (!text.empty() && is_control_or_blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_control_or_blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string trim_controls(std::string_view text) {
  return std::string(trim_controls_view(text));
}

bool has_control_characters(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A blank (32) is trimmed above but is no control character here, while DEL (127) is one.
    if (byte < ' ' || byte == 0x7f) {
      return true;
    }
  }
  return false;
}

}  // namespace pelmora
