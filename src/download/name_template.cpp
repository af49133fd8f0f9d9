/*
 * Checks and expands a path template whose parts are split at "/". problem() rejects the whole
 * text or its first bad part. expand() fills every part but the last as a folder, each cut to the
 * name limit, and the last as the base name. It drops a trailing ".{ext}" so the download adds the
 * extension itself. Fields are found by exact text match against a fixed table of member pointers
 * into NameFields.
 */
#include "download/name_template.h"

#include <array>

#include "download/file_name_rule.h"

namespace pelmora {
namespace {

constexpr std::string_view kExtensionTail = ".{ext}";

struct Field {
  std::string_view name;
  std::string NameFields::*value;
};

constexpr std::array<Field, 5> kFields{{
    {"{title}", &NameFields::title},
    {"{id}", &NameFields::id},
    {"{quality}", &NameFields::quality},
    {"{ext}", &NameFields::ext},
    {"{date}", &NameFields::date},
}};

// The field whose name starts the text at `at`, or none.
const Field* field_at(std::string_view text, std::size_t at) {
  for (const Field& field : kFields) {
    if (text.substr(at, field.name.size()) == field.name) {
      return &field;
    }
  }
  return nullptr;
}

std::vector<std::string> split_parts(std::string_view text) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const std::size_t slash = text.find('/', from);
    // Splitting "a//b/" gives "a", "", "b" and ""; for the last piece, npos minus from is large,
    // so substr takes the rest.
    parts.emplace_back(text.substr(from, slash - from));
    if (slash == std::string_view::npos) {
      return parts;
    }
    from = slash + 1;
  }
}

// Why one part cannot be; empty when it can.
std::string part_problem(std::string_view part) {
  if (part.empty()) {
    return "has an empty part (two slashes, or one at the end)";
  }
  if (part == "." || part == "..") {
    return "may not name \".\" or \"..\"";
  }
  for (std::size_t at = 0; at < part.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(part[at]);
    if (c < 0x20 || c == 0x7f) {
      return "contains a control character";
    }
    if (c == '}') {
      return "has a \"}\" without its \"{\"";
    }
    if (c == '{') {
      const Field* field = field_at(part, at);
      if (field == nullptr) {
        const std::size_t close = part.find('}', at);
        return close == std::string_view::npos
                   ? "has a \"{\" without its \"}\""
                   : "has an unknown field " + std::string(part.substr(at, close - at + 1)) +
                         " (known: {title}, {id}, {quality}, {ext}, {date})";
      }
      // Skips to the field's closing brace; the loop's ++at then moves past it.
      at += field->name.size() - 1;
    }
  }
  return {};
}

// The part with every field replaced by its value, in one pass, so a value that
// looks like a field stays as it is.
std::string fill(std::string_view part, const NameFields& fields) {
  std::string out;
  for (std::size_t at = 0; at < part.size();) {
    // A "{" that starts no known field is copied as plain text.
    if (const Field* field = part[at] == '{' ? field_at(part, at) : nullptr) {
      out += fields.*(field->value);
      at += field->name.size();
    } else {
      out += part[at++];
    }
  }
  return out;
}

}  // namespace

// Only the first character is tested for an absolute path; the parts are then checked in order,
// and the first problem is returned.
std::string NameTemplate::problem(std::string_view text) {
  if (text.empty()) {
    return "is empty";
  }
  if (text.front() == '/') {
    return "must be a path inside the output folder, not an absolute one";
  }
  for (const std::string& part : split_parts(text)) {
    if (std::string problem = part_problem(part); !problem.empty()) {
      return problem;
    }
  }
  return {};
}

NameTemplate::NameTemplate(std::string_view text) : parts_(split_parts(text)) {}

SavePath NameTemplate::expand(const NameFields& fields) const {
  SavePath path;
  // Every part but the last is a folder; a single-part template leaves the folder empty.
  for (std::size_t i = 0; i + 1 < parts_.size(); ++i) {
    if (!path.folder.empty()) {
      path.folder += '/';
    }
    path.folder += cut_to_bytes(fill(parts_[i], fields), kFileNameLimit);
  }
  std::string_view last = parts_.back();
  // A last part that is only ".{ext}" keeps it, so the base becomes "." followed by the extension
  // rather than empty.
  if (last.ends_with(kExtensionTail) && last.size() > kExtensionTail.size()) {
    last.remove_suffix(kExtensionTail.size());
  }
  path.base = cut_to_bytes(fill(last, fields), base_name_limit());
  return path;
}

}  // namespace pelmora
