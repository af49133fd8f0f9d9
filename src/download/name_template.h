// The template of a saved file's path inside the save folder: text with the fields
// {title}, {id}, {quality}, {ext} and {date}, and "/" between folders. The template's
// own text is the user's; every field's value comes from outside and is made safe by
// the file-name rule before it goes in, so no page can reach past the save folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The fields' values, each already a safe piece of a file name.
struct NameFields {
  std::string title;
  std::string id;
  std::string quality;  // "480p" or "720p"
  std::string ext;      // the output format's extension without its dot
  std::string date;     // today, YYYY-MM-DD
};

// Where a file goes: the folders below the save folder ("" for none, else
// "a/b") and the base name, to which the download adds its extension.
struct SavePath {
  std::string folder;
  std::string base;
};

class NameTemplate {
 public:
  // The file's name is the title with its extension, directly in the save folder.
  static constexpr std::string_view kDefault = "{title}.{ext}";

  // Why the text cannot be a template: empty, absolute, a part that is empty, "." or
  // "..", a control character, an unknown field or an unmatched brace. Empty when it
  // can.
  static std::string problem(std::string_view text);

  // The default template.
  NameTemplate() : NameTemplate(kDefault) {}
  // A template whose problem() is empty.
  explicit NameTemplate(std::string_view text);

  // The folders and the base name for these values. The extension goes where a
  // trailing ".{ext}" stands, or is added behind the name when there is none; {ext}
  // elsewhere becomes the extension's text. Every part is cut to the file system's
  // name limit, the base name to the file-name rule's.
  SavePath expand(const NameFields& fields) const;

 private:
  std::vector<std::string> parts_;  // the text between the slashes
};

}  // namespace pelmora
