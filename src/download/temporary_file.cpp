#include "download/temporary_file.h"

#include <cerrno>

#include "sys/file_ops.h"
#include "util/format_helpers.h"

namespace pelmora {
namespace {

// Names are random; this many names in a row that exist means something else is
// wrong with the folder.
constexpr int kNameAttempts = 100;

}  // namespace

std::string random_temporary_name() {
  return RandomString("22222222") + ".flv";
}

bool is_temporary_name(std::string_view name) {
  constexpr std::string_view kExtension = ".flv";
  constexpr std::size_t kLetters = 8;
  if (name.size() != kLetters + kExtension.size() || name.substr(kLetters) != kExtension) {
    return false;
  }
  for (std::size_t i = 0; i < kLetters; ++i) {
    if (name[i] < 'a' || name[i] > 'z') {
      return false;
    }
  }
  return true;
}

TemporaryFile create_temporary_file(const std::string& folder,
                                    const std::function<std::string()>& next_name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    TemporaryFile file;
    file.name = next_name();
    file.fd = create_new_file(join_path(folder, file.name));
    if (file.fd) {
      return file;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  return {};
}

}  // namespace pelmora
