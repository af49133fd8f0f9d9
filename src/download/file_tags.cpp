/*
 * Turns the non-empty tags into pairs of converter arguments, in the fixed order title, comment,
 * date; an empty tag adds nothing.
 */
#include "download/file_tags.h"

#include <string_view>
#include <utility>

namespace pelmora {

std::vector<std::string> tag_arguments(const FileTags& tags) {
  const std::pair<std::string_view, const std::string&> named[] = {
      {"title", tags.title}, {"comment", tags.address}, {"date", tags.date}};
  std::vector<std::string> args;
  for (const auto& [key, value] : named) {
    if (!value.empty()) {
      args.emplace_back("-metadata");
      args.push_back(std::string(key) + "=" + value);
    }
  }
  return args;
}

}  // namespace pelmora
