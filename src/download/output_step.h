// The download's last step before its end state: the downloaded temporary file
// becomes the item's result under a final name that replaces nothing.
#pragma once

#include <functional>
#include <string>

#include "list/item.h"
#include "sys/worker_thread.h"
#include "util/message_sink.h"

namespace pelmora {

enum class OutputState {
  kDone,           // the result carries its final name
  kFailed,         // no usable result; the download keeps a name that is not final
  kKeptTemporary,  // a stop came first; the download keeps its temporary name
};

struct OutputResult {
  OutputState state = OutputState::kFailed;
  std::string filename;  // the item's new filename, with its extension
};

// Gives the downloaded file `temporary` in the item's folder its final name, made
// from item.base_name. progress receives Progress texts while the step runs.
OutputResult finish_output(const TItem& item, const std::string& temporary,
                           const WorkerThread& self, MessageSink& messages,
                           const std::function<void(const std::string&)>& progress);

}  // namespace pelmora
