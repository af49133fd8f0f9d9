/*
 * Looks up one key's value in INI-form text and undoes the writer's escaping. read_ini_value loads
 * the whole file and hands it to ini_value_in. That function scans line by line, tracks whether
 * the current section is the wanted one, and passes the first matching key's trimmed value to
 * unescape_ini_value.
 */
#include "util/ini_value.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace pelmora {
namespace {

std::string trim_blanks(const std::string& text) {
  // Carriage returns count as blanks, so files with CRLF line ends match too.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Writes one code point of at most 0xFFFF as one to three UTF-8 bytes; for example, 0xE9 becomes
// C3 A9.
void append_utf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string unescape_ini_value(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    // A backslash that is the last character is kept as it is.
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    const char next = text[++i];
    switch (next) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        // Characters the writer could not store as they are come as \x and hex digits.
        std::size_t end = i + 1;
        // Collects up to four hex digits after the x. For "\x41z" this yields 'A', and the scan
        // resumes at z because i is set to the last digit.
        while (end < text.size() && end < i + 5 && is_hex(text[end])) {
          ++end;
        }
        // At most four hex digits, so the code fits; a \x without digits stands for code 0.
        unsigned long code = 0;
        std::from_chars(text.data() + i + 1, text.data() + end, code, 16);
        append_utf8(out, code);
        i = end - 1;
        break;
      }
      // Any other escaped character stands for itself, so "\\" gives one backslash and "\"" gives
      // a quote.
      default:
        out += next;
        break;
    }
  }
  // A text that begins with "@" is stored with a second "@" in front of it.
  if (out.rfind("@@", 0) == 0) {
    out.erase(0, 1);
  }
  return out;
}

std::optional<std::string> ini_value_in(std::string_view content, const std::string& section,
                                        const std::string& key) {
  const std::string wanted_section = "[" + section + "]";
  // An empty section names the lines ahead of the first section header.
  bool in_section = section.empty();
  std::istringstream lines{std::string(content)};
  std::string line;
  while (std::getline(lines, line)) {
    const std::string trimmed = trim_blanks(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
      continue;
    }
    if (trimmed.front() == '[') {
      // Every header decides anew, so a section that appears twice is searched in both places, and
      // the first match in file order wins.
      in_section = trimmed == wanted_section;
      continue;
    }
    const auto equals = trimmed.find('=');
    if (!in_section || equals == std::string::npos) {
      continue;
    }
    // Blanks around the key are ignored. A line with the key and nothing after "=" gives an empty
    // string, not nothing.
    if (trim_blanks(trimmed.substr(0, equals)) == key) {
      return unescape_ini_value(trim_blanks(trimmed.substr(equals + 1)));
    }
  }
  return std::nullopt;
}

std::optional<std::string> read_ini_value(const std::string& path, const std::string& section,
                                          const std::string& key) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened reads the same as a missing key.
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream content;
  content << file.rdbuf();
  return ini_value_in(content.str(), section, key);
}

}  // namespace pelmora
