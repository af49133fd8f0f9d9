// Reads one text value from a settings file in the INI form that the window's
// settings store writes (sections in brackets, key=value lines, values optionally
// quoted with backslash escapes), so the command line can share the window's
// stored choices without linking the window's toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// The value of key in section of the file at path; empty when the file, the section
// or the key is missing. An empty section names the lines ahead of any section.
std::optional<std::string> read_ini_value(const std::string& path, const std::string& section,
                                          const std::string& key);

// The same for the text of a settings file.
std::optional<std::string> ini_value_in(std::string_view content, const std::string& section,
                                        const std::string& key);

// Undoes the quoting and escapes of one stored value text.
std::string unescape_ini_value(const std::string& text);

}  // namespace pelmora
