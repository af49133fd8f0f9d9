#include "download/conversion_step.h"

#include <cerrno>
#include <optional>

#include "download/failure_reasons.h"
#include "download/output_formats.h"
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

// Renames the file at `from` to `wanted` in the folder, or, when that name is taken,
// to `wanted` with a random suffix. The name used; empty when nothing was renamed.
std::optional<std::string> rename_to_unique(const std::string& folder, const std::string& from,
                                            const std::string& wanted) {
  std::string name = wanted;
  for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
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

// Gives the download its final name, the base name with ".flv", made unique. The name
// it lies under afterwards; empty when the rename failed.
std::optional<std::string> keep_download(const ConversionJob& job) {
  return rename_to_unique(job.folder, join_path(job.folder, job.filenamet), download_name(job));
}

// The download kept as the outcome, or a failure when it could not get its name.
ConversionResult kept_as(const ConversionJob& job, ConversionOutcome outcome) {
  const std::optional<std::string> kept = keep_download(job);
  if (!kept) {
    return {ConversionOutcome::Failed, job.filenamet, rename_reason(download_name(job)),
            FailureCause::kDisk};
  }
  return {outcome, *kept, {}};
}

}  // namespace

ConversionResult run_conversion_step(const ConversionJob& job, const ConverterHooks& hooks,
                                     MessageSink& messages) {
  const OutputFormat format = output_format(job.format).value_or(kOutputFormats[0]);
  const bool converts = !format.middle_head.empty();

  if (!path_exists(job.converter)) {
    ConversionResult kept = kept_as(job, ConversionOutcome::Finished);
    if (job.format != 0) {
      messages.show_error(converter_missing_message());
    }
    return kept;
  }
  if (hooks.stop_requested()) {
    return {ConversionOutcome::Stopped, job.filenamet, {}};
  }
  if (!converts) {
    return kept_as(job, ConversionOutcome::Finished);
  }

  const std::string input = join_path(job.folder, job.filenamet);
  const std::vector<std::string> args =
      converter_arguments(job.converter, input, format, job.server);
  const std::string& output = args.back();
  const ConverterRun run = run_converter(args, hooks);

  // Only complete output ever gets a final name; anything else the converter left
  // lies under the temporary output name and goes.
  if (run.stopped) {
    remove_file(output);
    return {ConversionOutcome::Stopped, keep_download(job).value_or(job.filenamet), {}};
  }
  const char* failure = !run.started             ? "the converter could not start"
                        : !run.exit.success()    ? "the conversion failed"
                        : file_size(output) <= 0 ? "the conversion wrote nothing"
                                                 : nullptr;
  if (failure != nullptr) {
    remove_file(output);
    return {ConversionOutcome::Failed, keep_download(job).value_or(job.filenamet), failure,
            FailureCause::kConversion};
  }
  const std::string converted_name = job.base_name + std::string(format.extension);
  const std::optional<std::string> converted = rename_to_unique(job.folder, output, converted_name);
  const std::string kept = keep_download(job).value_or(job.filenamet);
  if (!converted) {
    return {ConversionOutcome::Failed, kept, rename_reason(converted_name), FailureCause::kDisk};
  }
  return {ConversionOutcome::Finished, *converted, {}};
}

}  // namespace pelmora
