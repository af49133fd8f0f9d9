// The layout of pelmora-dl's --help: CLI11's own words in the user's language and,
// when the width of the reader's terminal is known, every description wrapped to it
// at word boundaries under its column.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The columns --help may fill: COLUMNS when it holds a number, else the width of the
// terminal on standard output; 0 (lines are not wrapped) when neither says, so a pipe
// gets one line per option.
std::size_t help_width();

// The text's words in lines of at most `width` terminal columns, joined by line feeds;
// a word longer than a line keeps a line of its own. A width of 0 leaves the text as
// it is.
std::string wrap_words(std::string_view text, std::size_t width);

class HelpLayout : public CLI::Formatter {
 public:
  explicit HelpLayout(std::size_t width);

  std::string make_description(const CLI::App* app) const override;
  std::string make_option_desc(const CLI::Option* option) const override;

 private:
  std::size_t width_;
};

}  // namespace pelmora
