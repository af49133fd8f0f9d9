/*
 * Bridges a list item and its worker thread to the conversion step: it fills a conversion job from
 * the item, the temporary file and the converter beside the program, connects the hooks to the
 * worker's stop token and the progress callback, and returns the step's result unchanged.
 */
#include "download/output_step.h"

#include "download/output_formats.h"

namespace pelmora {

ConversionResult finish_output(const TItem& item, const std::string& folder,
                               const std::string& temporary, int download, const WorkerThread& self,
                               MessageSink& messages, DecimalSeparator& separator,
                               const std::function<void(std::int64_t)>& progress) {
  ConversionJob job;
  job.folder = folder;
  job.filenamet = temporary;
  job.base_name = item.base_name;
  job.format = item.format;
  job.server = item.server;
  job.converter = default_converter_path();
  ConverterHooks hooks;
  hooks.stop_requested = [stop = self.stop_token()] { return stop.stop_requested(); };
  hooks.progress = progress;
  hooks.separator = &separator;
  return run_conversion_step(job, download, hooks, messages);
}

}  // namespace pelmora
