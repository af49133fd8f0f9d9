/*
 * Reads a configuration file for CLI11 line by line and checks each line before CLI11 uses it.
 * from_config builds a throwaway app from add_options_ to learn the valid names, then passes each
 * line with a "FILE:LINE: " prefix to take_line. take_line skips blanks and comments, checks the
 * name, lets the base class parse that one line, expands "~/" in output, and has check_value parse
 * the value. Every problem throws a ConfigError.
 */
#include "cli/config_file.h"

#include <algorithm>
#include <sstream>

#include "cli/text_file.h"
#include "cli/translation.h"
#include "sys/file_ops.h"
#include "sys/user_folders.h"
#include "util/display_text.h"

namespace pelmora {
namespace {

// The option's name that the line starts with, two or more of a-z, 0-9 and "-" that
// start with a letter, when blanks and "=" follow it; empty otherwise.
std::string option_name(std::string_view line) {
  // For "retries = 3", end is 7; the search for "=" then starts at 7 and finds it at 8. A line
  // made only of name characters gives npos, which min holds to the line's size.
  const std::size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-");
  const std::size_t equals = line.find_first_not_of(" \t", std::min(end, line.size()));
  // end < 2 refuses an empty or one-letter name, and the first-character test refuses one that
  // starts with a digit or "-".
  if (end < 2 || line[0] < 'a' || line[0] > 'z' || equals == std::string_view::npos ||
      line[equals] != '=') {
    return {};
  }
  return std::string(line.substr(0, end));
}

}  // namespace

std::vector<CLI::ConfigItem> CheckedConfig::from_config(std::istream& input) const {
  const std::string file = config_->as<std::string>();
  CliOptions values;
  CLI::App known;
  add_options_(known, values);

  std::vector<CLI::ConfigItem> lines;
  const LinesRead read = read_lines(input, [&](std::size_t number, const std::string& line) {
    take_line(known, display_text(file) + ":" + std::to_string(number) + ": ", line, lines);
  });
  if (read.too_long != 0) {
    throw CLI::ConfigError(too_long_error(display_text(file), read.too_long));
  }
  if (read.read_error) {
    throw CLI::ConfigError(format_text(_("%s: could not be read"), display_text(file).c_str()));
  }
  return lines;
}

void CheckedConfig::take_line(const CLI::App& known, const std::string& where,
                              const std::string& line, std::vector<CLI::ConfigItem>& lines) const {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') {
    return;
  }
  const std::string name = option_name(line.substr(first));
  if (name.empty()) {
    throw CLI::ConfigError(where + _("expected NAME = VALUE with the long name of an option"));
  }
  if (known.get_option_no_throw("--" + name) == nullptr) {
    throw CLI::ConfigError(where + format_text(_("unknown option \"%s\""), name.c_str()));
  }
  std::istringstream one_line(line);
  std::vector<CLI::ConfigItem> parsed = ConfigBase::from_config(one_line);
  // A line with no value or more than one is refused here, so later steps may read inputs.front().
  if (parsed.size() != 1 || parsed.front().inputs.size() != 1) {
    throw CLI::ConfigError(
        where + format_text(_("\"%s\" takes one value; put a value with blanks in double quotes"),
                            name.c_str()));
  }
  CLI::ConfigItem& item = parsed.front();
  // A shell would expand "~/" on the command line; here nobody else does.
  std::string& value = item.inputs.front();
  // When no home folder is known, the value stays as typed.
  if (item.name == "output" && value.starts_with("~/") && !home_folder().empty()) {
    value = join_path(home_folder(), value.substr(2));
  }
  check_value(item, where);
  lines.push_back(std::move(item));
}

void CheckedConfig::check_value(const CLI::ConfigItem& item, const std::string& where) const {
  CliOptions values;
  CLI::App app;
  // Each check uses a fresh app, so earlier lines cannot change it; the option's own checks turn a
  // bad value into this line's error.
  add_options_(app, values);
  std::vector<std::string> arguments{"--" + item.name + "=" + item.inputs.front()};
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& error) {
    throw CLI::ConfigError(where + display_text(error.what()));
  }
}

}  // namespace pelmora
