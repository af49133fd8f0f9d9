/*
 * Finds the width --help may fill and wraps text to it word by word; HelpLayout, built with that
 * width, translates CLI11's headings and wraps both the program's description and each option's
 * text beside the option column.
 */
#include "cli/help_layout.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "cli/translation.h"
#include "util/display_text.h"

namespace pelmora {
namespace {

// Descriptions beside a narrow terminal still get this many columns; their lines run
// longer than the terminal then, but never shrink to a word or two.
constexpr std::size_t kNarrowestText = 20;

}  // namespace

std::size_t help_width() {
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr) {
    std::size_t width = 0;
    const char* end = columns + std::strlen(columns);
    const auto [stop, error] = std::from_chars(columns, end, width);
    // A COLUMNS of 0, a negative number or a partly numeric value such as "80x" falls through to
    // the terminal query.
    if (error == std::errc() && stop == end && width > 0) {
      return width;
    }
  }
  winsize size{};
  // ws_col may itself be 0, which then also means no wrapping.
  if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    return size.ws_col;
  }
  return 0;
}

std::string wrap_words(std::string_view text, std::size_t width) {
  if (width == 0) {
    return std::string(text);
  }
  std::string wrapped;
  std::size_t line_width = 0;
  for (std::size_t from = text.find_first_not_of(' '); from < text.size();
       from = text.find_first_not_of(' ', from)) {
    // find returns npos for the last word, and min clamps that to the text's end.
    const std::size_t end = std::min(text.find(' ', from), text.size());
    const std::string_view word = text.substr(from, end - from);
    const std::size_t word_width = display_width(word);
    // Widths count terminal columns, not bytes; with width 10, "aaaa bbbb cc" puts "cc" on a new
    // line since 9+1+2 > 10, while a line's first word is never broken.
    if (line_width > 0 && line_width + 1 + word_width > width) {
      wrapped += '\n';
      line_width = 0;
    } else if (line_width > 0) {
      wrapped += ' ';
      ++line_width;
    }
    wrapped += word;
    line_width += word_width;
    from = end;
  }
  return wrapped;
}

HelpLayout::HelpLayout(std::size_t width) : width_(width) {
  label("Usage", _("Usage"));
  label("OPTIONS", _("OPTIONS"));
  // TRANSLATORS: the heading of --help above the addresses (arguments without an option).
  label("Positionals", _("Positionals"));
}

std::string HelpLayout::make_description(const CLI::App* app) const {
  const std::string description = app->get_description();
  return description.empty() ? description : wrap_words(description, width_) + "\n";
}

std::string HelpLayout::make_option_desc(const CLI::Option* option) const {
  if (width_ == 0) {
    return option->get_description();
  }
  const std::size_t column = get_column_width();
  // The option column is kept and the description gets the rest: width 80 with a 30-column option
  // column gives 50, but width 40 gives kNarrowestText, 20, since 40 is not above 50.
  const std::size_t text_width =
      width_ > column + kNarrowestText ? width_ - column : kNarrowestText;
  return wrap_words(option->get_description(), text_width);
}

}  // namespace pelmora
