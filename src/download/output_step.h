// The download's last step before its end state: the downloaded temporary file is
// converted into the item's output format or kept as it is, and the result gets a
// final name that replaces nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "download/conversion_step.h"
#include "list/item.h"
#include "sys/worker_thread.h"
#include "util/message_sink.h"

namespace pelmora {

// Runs the conversion step for the item's download `temporary` in `folder` (the path
// through which the run reaches the item's folder), open and locked on `download`, with the
// converter beside the program, polling the worker's stop token. progress receives the converter's
// percent figures while it runs. The result's filename is the name the item carries from then on.
ConversionResult finish_output(const TItem& item, const std::string& folder,
                               const std::string& temporary, int download, const WorkerThread& self,
                               MessageSink& messages, DecimalSeparator& separator,
                               const std::function<void(std::int64_t)>& progress);

}  // namespace pelmora
