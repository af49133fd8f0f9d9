#include "download/output_formats.h"

#include <algorithm>
#include <utility>

#include "sys/file_ops.h"

namespace pelmora {

namespace {

constexpr std::string_view kSquareAspectPiece = " -aspect 1:1 ";

// Adds the blank-separated words of `text` to `args`, leaving out the quotes that
// delimit the paths around it.
void append_words(std::string_view text, std::vector<std::string>& args) {
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t start = text.find_first_not_of(" \"", position);
    if (start == std::string_view::npos) {
      break;
    }
    const std::size_t end = std::min(text.find_first_of(" \"", start), text.size());
    args.emplace_back(text.substr(start, end - start));
    position = end;
  }
}

}  // namespace

std::string converter_missing_message() {
  return std::string(kConverterFileName) + " was not found. Conversion aborted.";
}

std::string converter_path_in(const std::string& program_folder) {
  if (program_folder.empty()) {
    return {};
  }
  std::string beside = join_path(program_folder, kConverterFileName);
  // An installed program keeps its converter in a helper folder of its own, out of
  // the users' command path; the build tree keeps it beside the program.
  if (!path_exists(beside)) {
    std::string installed =
        join_path(join_path(program_folder, kConverterFolderFromProgram), kConverterFileName);
    if (path_exists(installed)) {
      return installed;
    }
  }
  return beside;
}

std::string default_converter_path() {
  return converter_path_in(program_folder());
}

std::optional<OutputFormat> output_format(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kOutputFormats.size()) {
    return std::nullopt;
  }
  return kOutputFormats[static_cast<std::size_t>(index)];
}

std::vector<std::string> converter_arguments(const std::string& converter, const std::string& input,
                                             const std::string& output, const OutputFormat& format,
                                             std::int32_t server,
                                             const std::optional<FileTags>& tags) {
  std::vector<std::string> args{converter, "-i", input};
  append_words(format.middle_head, args);
  if (!format.middle_tail.empty()) {
    if (server == kSquareAspectServer) {
      append_words(kSquareAspectPiece, args);
    }
    append_words(format.middle_tail, args);
  }
  if (tags && format.tagged) {
    for (std::string& word : tag_arguments(*tags)) {
      args.push_back(std::move(word));
    }
  }
  args.push_back(output);
  return args;
}

}  // namespace pelmora
