#include "download/conversion_step.h"

#include <array>
#include <cerrno>
#include <optional>

#include "download/failure_reasons.h"
#include "download/output_formats.h"
#include "download/temporary_file.h"
#include "sys/child_process.h"
#include "sys/file_ops.h"
#include "util/format_helpers.h"

namespace pelmora {

namespace {

// Random suffixes tried before a rename is given up; one is nearly always enough.
constexpr int kUniqueNameAttempts = 100;

// The name with "_", three random letters and its extension (the text from its last
// "." on): clip.avi becomes clip_Kdr.avi.
std::string with_random_suffix(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t cut = dot == std::string::npos ? name.size() : dot;
  return name.substr(0, cut) + "_" + RandomString("123") + name.substr(cut);
}

// Renames the file open on `fd`, named `from`, to `wanted` in the folder or, when that
// name is taken, to `wanted` with a random suffix. Only that file is ever moved: a
// name that no longer leads to it (a link or another file put in its place) stays
// where it is. The name used; empty when nothing was renamed.
std::optional<std::string> rename_to_unique(int fd, const std::string& folder,
                                            const std::string& from, const std::string& wanted) {
  std::string name = wanted;
  for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
    if (!names_open_file(from, fd)) {
      return std::nullopt;
    }
    if (rename_no_replace(from, join_path(folder, name))) {
      return name;
    }
    if (errno != EEXIST) {
      return std::nullopt;
    }
    name = with_random_suffix(wanted);
  }
  return std::nullopt;
}

std::string download_name(const ConversionJob& job) {
  return job.base_name + std::string(kOutputFormats[0].extension);
}

// Gives the download, open on `download`, its final name, the base name with ".flv",
// made unique. The name it lies under afterwards; empty when the rename failed.
std::optional<std::string> keep_download(const ConversionJob& job, int download) {
  return rename_to_unique(download, job.folder, join_path(job.folder, job.filenamet),
                          download_name(job));
}

// The download kept as the outcome, or a failure when it could not get its name.
ConversionResult kept_as(const ConversionJob& job, int download, ConversionOutcome outcome) {
  const std::optional<std::string> kept = keep_download(job, download);
  if (!kept) {
    return {ConversionOutcome::Failed, job.filenamet, rename_reason(download_name(job)),
            FailureCause::kDisk};
  }
  return {outcome, *kept, {}};
}

// Why a converter run that was not stopped left no usable output; null when it did.
const char* conversion_failure(const ConverterRun& run, int output) {
  if (!run.started) {
    return PELMORA_TEXT("pelmora::Reasons", "the converter could not start");
  }
  if (run.exit.exited && run.exit.code == kConverterNotAVideo) {
    return kNotAVideoReason.data();
  }
  if (!run.exit.success()) {
    return PELMORA_TEXT("pelmora::Reasons", "the conversion failed");
  }
  return file_size(output) <= 0 ? PELMORA_TEXT("pelmora::Reasons", "the conversion wrote nothing")
                                : nullptr;
}

}  // namespace

ConversionResult run_conversion_step(const ConversionJob& job, int download,
                                     const ConverterHooks& hooks, MessageSink& messages) {
  const OutputFormat format = output_format(job.format).value_or(kOutputFormats[0]);
  const bool converts = !format.middle_head.empty();

  // The download is read, converted and renamed only while its name leads to the
  // program's own file open on `download`, so a link or another file put under its
  // name is neither read nor moved.
  const std::string input = join_path(job.folder, job.filenamet);
  if (!is_own_file(input, download)) {
    // A download that is gone cannot take its final name; one that is no longer the
    // program's own file is left where it is.
    return {ConversionOutcome::Failed, job.filenamet,
            path_exists(input) ? std::string(kNotOwnFileReason) : rename_reason(download_name(job)),
            FailureCause::kDisk};
  }
  if (!path_exists(job.converter)) {
    ConversionResult kept = kept_as(job, download, ConversionOutcome::Finished);
    if (job.format != 0) {
      messages.show_error(converter_missing_message());
    }
    return kept;
  }
  if (hooks.stop_requested()) {
    return {ConversionOutcome::Stopped, job.filenamet, {}};
  }
  if (!converts) {
    return kept_as(job, download, ConversionOutcome::Finished);
  }

  // The converter writes into a new file of a fresh name, created here before it runs,
  // and reaches both files through the descriptors it is handed: nothing planted under
  // a name in the folder can make it read or write anything else.
  TemporaryFile output =
      create_temporary_file(job.folder, [] { return random_temporary_name() + "_"; });
  if (!output.fd) {
    const int error = errno;
    return {ConversionOutcome::Failed, keep_download(job, download).value_or(job.filenamet),
            file_error_reason(error, job.folder), FailureCause::kDisk};
  }
  const std::string output_path = join_path(job.folder, output.name);
  const std::array<int, 2> handed{download, output.fd.get()};
  const std::vector<std::string> args = converter_arguments(
      job.converter, handed_file_path(0), handed_file_path(1), format, job.server, job.tags);
  const ConverterRun run = run_converter(args, hooks, handed);

  // Only complete output ever gets a final name; anything else the converter left
  // lies under the temporary output name and goes.
  if (run.stopped) {
    remove_open_file(output_path, output.fd.get());
    return {ConversionOutcome::Stopped, keep_download(job, download).value_or(job.filenamet), {}};
  }
  if (const char* failure = conversion_failure(run, output.fd.get()); failure != nullptr) {
    remove_open_file(output_path, output.fd.get());
    return {ConversionOutcome::Failed, keep_download(job, download).value_or(job.filenamet),
            failure, FailureCause::kConversion};
  }
  const std::string converted_name = job.base_name + std::string(format.extension);
  const std::optional<std::string> converted =
      rename_to_unique(output.fd.get(), job.folder, output_path, converted_name);
  const std::string kept = keep_download(job, download).value_or(job.filenamet);
  if (!converted) {
    return {ConversionOutcome::Failed, kept, rename_reason(converted_name), FailureCause::kDisk};
  }
  return {ConversionOutcome::Finished, *converted, {}};
}

}  // namespace pelmora
