// pelmora-dl's configuration file as CLI11 reads it, held to "name = value" lines of
// long options: blank lines and lines starting with # are skipped, a CR before a line
// end is not part of the line, and a line that is malformed, longer than kLongestLine,
// names an unknown option or holds a value the option refuses is an error that names
// the file and the line. A leading "~/" of the output folder is the home folder.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <istream>
#include <vector>

#include "cli/cli_options.h"

namespace pelmora {

class CheckedConfig : public CLI::ConfigBase {
 public:
  // The options a line may name, added to an app by add_options; the file's name is
  // the value of the config option.
  using AddOptions = std::function<void(CLI::App&, CliOptions&)>;
  CheckedConfig(const CLI::Option* config, AddOptions add_options)
      : config_(config), add_options_(std::move(add_options)) {}

  std::vector<CLI::ConfigItem> from_config(std::istream& input) const override;

 private:
  // Adds the option of the line, read after `where` ("FILE:LINE: "), to `lines`;
  // throws the line's error. `known` has the options a line may name.
  void take_line(const CLI::App& known, const std::string& where, const std::string& line,
                 std::vector<CLI::ConfigItem>& lines) const;
  // Throws the error of the line when the option refuses the item's value.
  void check_value(const CLI::ConfigItem& item, const std::string& where) const;

  const CLI::Option* config_;
  AddOptions add_options_;
};

}  // namespace pelmora
