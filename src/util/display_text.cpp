#include "util/display_text.h"

#include <locale.h>
#include <utf8.h>

#include <cwchar>
#include <iterator>

namespace pelmora {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\a';
// The C1 string terminator as UTF-8.
constexpr std::string_view kC1StringEnd = "\xc2\x9c";

bool is_control(char32_t code) {
  return code < 0x20 || code == 0x7f || (code >= 0x80 && code <= 0x9f);
}

bool in_range(char c, char low, char high) {
  return c >= low && c <= high;
}

// The position just behind the escape sequence whose ESC stands at `start`: a control
// sequence (ESC "[", parameters, one final byte), a control string (ESC "]", "P", "X",
// "^" or "_", up to BEL or the string terminator), or ESC with intermediates and one
// final byte. A sequence that is cut short ends where its form stops.
std::size_t end_of_escape(std::string_view text, std::size_t start) {
  std::size_t at = start + 1;
  if (at >= text.size()) {
    return at;
  }
  const char kind = text[at];
  if (kind == '[') {
    ++at;
    while (at < text.size() && in_range(text[at], 0x20, 0x3f)) {
      ++at;
    }
    return at < text.size() && in_range(text[at], 0x40, 0x7e) ? at + 1 : at;
  }
  if (std::string_view("]PX^_").find(kind) != std::string_view::npos) {
    for (++at; at < text.size(); ++at) {
      if (text[at] == kBell) {
        return at + 1;
      }
      if (text.substr(at, kC1StringEnd.size()) == kC1StringEnd) {
        return at + kC1StringEnd.size();
      }
      if (text[at] == kEscape) {
        // ESC "\" ends the string; any other ESC starts a sequence of its own.
        return at + 1 < text.size() && text[at + 1] == '\\' ? at + 2 : at;
      }
    }
    return at;
  }
  while (at < text.size() && in_range(text[at], 0x20, 0x2f)) {
    ++at;
  }
  return at < text.size() && in_range(text[at], 0x30, 0x7e) ? at + 1 : at;
}

std::string valid_utf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  return valid;
}

// Terminal widths follow the character tables of a UTF-8 locale, whatever locale the
// program runs in; without one every character counts as one column.
std::size_t char_width(char32_t code) {
  static const locale_t utf8_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8_locale == locale_t{}) {
    return 1;
  }
  const locale_t previous = uselocale(utf8_locale);
  const int width = wcwidth(static_cast<wchar_t>(code));
  uselocale(previous);
  return width < 0 ? 1 : static_cast<std::size_t>(width);
}

}  // namespace

std::string display_text(std::string_view text, LineBreaks breaks) {
  const std::string valid = valid_utf8(text);
  std::string shown;
  shown.reserve(valid.size());
  std::size_t at = 0;
  while (at < valid.size()) {
    if (valid[at] == kEscape) {
      at = end_of_escape(valid, at);
      continue;
    }
    auto next = valid.begin() + static_cast<std::ptrdiff_t>(at);
    const char32_t code = utf8::unchecked::next(next);
    const auto end = static_cast<std::size_t>(next - valid.begin());
    if (!is_control(code) || (code == '\n' && breaks == LineBreaks::kKeep)) {
      shown.append(valid, at, end - at);
    }
    at = end;
  }
  return shown;
}

std::size_t display_width(std::string_view text) {
  const std::string valid = valid_utf8(text);
  std::size_t width = 0;
  for (auto at = valid.begin(); at != valid.end();) {
    width += char_width(utf8::unchecked::next(at));
  }
  return width;
}

std::string cut_to_width(std::string_view text, std::size_t columns) {
  const std::string valid = valid_utf8(text);
  std::size_t width = 0;
  auto at = valid.begin();
  while (at != valid.end()) {
    auto next = at;
    width += char_width(utf8::unchecked::next(next));
    if (width > columns) {
      break;
    }
    at = next;
  }
  return std::string(valid.begin(), at);
}

}  // namespace pelmora
