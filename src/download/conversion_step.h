// What happens to a finished download: the converter check (with its fallback when the
// converter is missing), the conversion into the item's output format, and the final
// names of the converted file and of the download. No file of the user's is ever
// replaced or deleted: a final name that is taken gets a random suffix instead. Only
// the program's own files are read and renamed: the download as the regular file it
// wrote, held open and locked by the download, and the converter's output as a new
// file made for it before the converter runs; the converter reaches both through
// descriptors, never by a name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "download/file_tags.h"
#include "download/run_converter.h"
#include "list/item.h"
#include "util/message_sink.h"

namespace pelmora {

struct ConversionJob {
  std::string folder;     // the item's folder
  std::string filenamet;  // the download's temporary name in the folder
  // The video's name without extension. It is kept apart from the item's file name,
  // so a download that runs again never gets a second extension.
  std::string base_name;
  std::int32_t format = 0;  // output-format index; 0 keeps the download as it is
  std::int32_t server = 0;
  std::string converter;  // path of the converter program
  // The tags of the converted file, where its container holds them; none writes no
  // tags. The download itself is never tagged: it stays as the server sent it.
  std::optional<FileTags> tags;
};

enum class ConversionOutcome {
  Finished,  // the file is in its final form and under its final name
  // the converter could not start, failed or wrote nothing, or a final name could not
  // be given; the download is kept
  Failed,
  Stopped,  // a stop request came first or ended the converter
};

struct ConversionResult {
  ConversionOutcome outcome = ConversionOutcome::Finished;
  // The name in the folder that the item names from now on: the converted file after a
  // finished conversion, otherwise the download (under its temporary name when the stop
  // came before the conversion, or when it could not be renamed).
  std::string filename;
  // Why it failed: the converter's failure ("not a video file" when it refused the
  // download), "could not rename to <name>" when a final name could not be given, or
  // that the download is no longer the program's own file; empty otherwise.
  ReasonText reason;
  // kConversion for the converter's failure, kDisk for a name that could not be given.
  FailureCause cause = FailureCause::kNone;
};

// Runs after the transfer has ended without a stop. `download` is the download open
// under its temporary name, which the caller holds with its lock from before the step
// until after it, so no other run reads, writes or renames the file meanwhile; the step
// converts and renames that file only while the name still leads to it as the
// program's own file. The hooks' stop request is looked at before the conversion and
// during it; a stop that comes later, or while the converter is missing, is the
// caller's to apply to the item. The message sink hears of a missing converter when a
// conversion was asked for.
ConversionResult run_conversion_step(const ConversionJob& job, int download,
                                     const ConverterHooks& hooks, MessageSink& messages);

}  // namespace pelmora
