// The tags a converted file carries: the video's title, the address of its page and
// the date it was saved, as the converter's "-metadata KEY=VALUE" arguments.
#pragma once

#include <string>
#include <vector>

namespace pelmora {

struct FileTags {
  std::string title;
  std::string address;  // the page address; containers keep it as their comment
  std::string date;     // the day of the conversion, "YYYY-MM-DD"
};

// The converter's arguments that write the tags, a "-metadata" and a "KEY=VALUE" for
// each one that is not empty. The value stays one word, whatever it holds: ffmpeg
// splits the word at its first "=" only, so "=", ";", "#", "\" and line breaks in a
// title reach the file as they are.
std::vector<std::string> tag_arguments(const FileTags& tags);

}  // namespace pelmora
