/*
 * Renders a reason's English text by filling its numbered markers with figures in one
 * left-to-right pass.
 */
#include "util/reason_text.h"

#include <ostream>

namespace pelmora {

std::string ReasonText::english() const {
  return figures_.empty() ? pattern_ : fill_figures(pattern_, figures_);
}

std::ostream& operator<<(std::ostream& out, const ReasonText& reason) {
  return out << reason.english();
}

std::string fill_figures(std::string_view pattern, const std::vector<std::string>& figures) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    // Only one digit is read. With two figures, "%12" gives the first figure followed by "2", and
    // "%3" stays as written.
    if (c == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[at + 1] - '1');
      if (index < figures.size()) {
        text += figures[index];
        ++at;
        continue;
      }
    }
    text += c;
  }
  return text;
}

}  // namespace pelmora
