#include "download/output_step.h"

#include <cerrno>

#include "sys/file_ops.h"
#include "util/format_helpers.h"

namespace pelmora {
namespace {

constexpr int kUniqueNameAttempts = 100;

}  // namespace

OutputResult finish_output(const TItem& item, const std::string& temporary,
                           const WorkerThread& self, MessageSink&,
                           const std::function<void(const std::string&)>&) {
  if (self.terminated()) {
    return {OutputState::kKeptTemporary, {}};
  }
  // An existing file of the final name is never replaced: the result takes the
  // base name, "_", three random letters and the extension instead.
  std::string name = item.base_name + ".flv";
  for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
    if (rename_no_replace(join_path(item.saveto, temporary), join_path(item.saveto, name))) {
      return {OutputState::kDone, name};
    }
    if (errno != EEXIST) {
      break;
    }
    name = item.base_name + "_" + RandomString("123") + ".flv";
  }
  return {OutputState::kFailed, {}};
}

}  // namespace pelmora
