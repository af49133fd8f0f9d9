// The one rule that turns a video's cleaned title into the name of its file: a single
// path component that no page can aim at another file, a hidden file, a name that
// Windows reserves, or past the file system's name limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The longest file name the usual file systems take, in bytes.
inline constexpr std::size_t kFileNameLimit = 255;
// What the download adds to a taken final name to make it unique: "_" and three
// letters before the extension.
inline constexpr std::size_t kUniquifierLength = 4;

// The longest base name the rule gives: the limit less the longest extension of the
// output formats and the uniquifier, so every final name fits the limit.
std::size_t base_name_limit();

// At most `limit` bytes of the valid UTF-8 name, cut in front of a character, never
// inside one.
std::string cut_to_bytes(std::string name, std::size_t limit);

// The base name (without extension) of the file for a title: invalid UTF-8 replaced,
// control characters (C0, DEL, C1), escape sequences, slashes and backslashes taken
// out, blanks trimmed and leading dots removed, a name that Windows reserves (CON,
// PRN, AUX, NUL, COM1..9, LPT1..9, also before an extension) followed by "_", and the
// result cut on a character boundary to base_name_limit() bytes. A title that leaves
// nothing but dots and blanks gives the last segment of the page address treated the
// same way, else "video".
std::string file_name_for_title(std::string_view title, std::string_view page_address);

}  // namespace pelmora
