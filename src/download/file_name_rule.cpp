/*
 * Turns a title into a safe base name. display_text cleans the text, then slashes, leading dots
 * and blanks go. The name is cut on a UTF-8 boundary to base_name_limit(), and a Windows-reserved
 * stem gets an underscore. If nothing remains, the page's video id goes through the same steps,
 * and failing that the name is "video".
 */
#include "download/file_name_rule.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "download/output_formats.h"
#include "list/video_id.h"
#include "util/display_text.h"

namespace pelmora {
namespace {

constexpr std::string_view kFallbackName = "video";

// The length is computed over the output formats, so the base-name limit leaves room for whichever
// extension a download ends with.
constexpr std::size_t longest_extension() {
  std::size_t longest = 0;
  for (const OutputFormat& format : kOutputFormats) {
    longest = std::max(longest, format.extension.size());
  }
  return longest;
}

constexpr std::array<std::string_view, 22> kReservedNames{
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// Windows reserves these names whatever extension follows, and ignores blanks in
// front of the extension.
std::size_t reserved_stem_end(std::string_view name) {
  // For "con .mp4" the stem is "con ", trimmed to "con", which matches, so 3 is returned and the
  // name becomes "con_ .mp4".
  std::string_view stem = name.substr(0, name.find('.'));
  stem = stem.substr(0, stem.find_last_not_of(' ') + 1);
  for (std::string_view reserved : kReservedNames) {
    if (same_letters(stem, reserved)) {
      return stem.size();
    }
  }
  return 0;
}

std::string without_trailing_blanks(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// The rule for one piece of text; empty when nothing but dots and blanks remains.
std::string safe_component(std::string_view text) {
  std::string name = display_text(text);
  std::erase_if(name, [](char c) { return c == '/' || c == '\\'; });
  // Dropping leading dots and blanks keeps the name from being hidden; a title of "..." becomes
  // empty here.
  name.erase(0, name.find_first_not_of(". "));
  name = without_trailing_blanks(cut_to_bytes(std::move(name), base_name_limit()));
  if (const std::size_t stem_end = reserved_stem_end(name); stem_end > 0) {
    name = name.substr(0, stem_end) + "_" + name.substr(stem_end);
    // The added "_" can push the name one byte past the limit, so it is cut and trimmed again.
    name = without_trailing_blanks(cut_to_bytes(std::move(name), base_name_limit()));
  }
  return name;
}

}  // namespace

std::string cut_to_bytes(std::string name, std::size_t limit) {
  if (name.size() > limit) {
    std::size_t cut = limit;
    // Backs up over continuation bytes (10xxxxxx) so the cut lands at the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) {
      --cut;
    }
    name.erase(cut);
  }
  return name;
}

std::size_t base_name_limit() {
  return kFileNameLimit - longest_extension() - kUniquifierLength;
}

std::string file_name_for_title(std::string_view title, std::string_view page_address) {
  std::string name = safe_component(title);
  if (name.empty()) {
    name = safe_component(video_id(page_address));
  }
  return name.empty() ? std::string(kFallbackName) : name;
}

}  // namespace pelmora
