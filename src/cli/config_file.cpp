#include "cli/config_file.h"

#include <regex>
#include <sstream>

#include "cli/translation.h"
#include "util/display_text.h"

namespace pelmora {

std::vector<CLI::ConfigItem> CheckedConfig::from_config(std::istream& input) const {
  static const std::regex kOptionLine(R"(\s*([a-z][a-z0-9-]+)\s*=.*)");
  const std::string file = config_->as<std::string>();
  CliOptions values;
  CLI::App known;
  add_options_(known, values);

  std::vector<CLI::ConfigItem> lines;
  std::string line;
  for (int number = 1; std::getline(input, line); ++number) {
    const std::string where = display_text(file) + ":" + std::to_string(number) + ": ";
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') {
      continue;
    }
    std::smatch match;
    if (!std::regex_match(line, match, kOptionLine)) {
      throw CLI::ConfigError(where + _("expected NAME = VALUE with the long name of an option"));
    }
    const std::string name = match[1];
    if (known.get_option_no_throw("--" + name) == nullptr) {
      throw CLI::ConfigError(where + format_text(_("unknown option \"%s\""), name.c_str()));
    }
    std::istringstream one_line(line);
    std::vector<CLI::ConfigItem> parsed = ConfigBase::from_config(one_line);
    if (parsed.size() != 1 || parsed.front().inputs.size() != 1) {
      throw CLI::ConfigError(
          where + format_text(_("\"%s\" takes one value; put a value with blanks in double quotes"),
                              name.c_str()));
    }
    check_value(parsed.front(), where);
    lines.push_back(std::move(parsed.front()));
  }
  return lines;
}

void CheckedConfig::check_value(const CLI::ConfigItem& item, const std::string& where) const {
  CliOptions values;
  CLI::App app;
  add_options_(app, values);
  std::vector<std::string> arguments{"--" + item.name + "=" + item.inputs.front()};
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& error) {
    throw CLI::ConfigError(where + display_text(error.what()));
  }
}

}  // namespace pelmora
