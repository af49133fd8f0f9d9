// transkit: the converter of the download list. It takes FFmpeg-style command lines
// ("-i INPUT options OUTPUT"), makes sure the one input is a video container and
// nothing that names other files, copies the source's streams that already are what
// the output format promises, brings the rest up to date and runs the system's ffmpeg
// in its place, held to that container and to local files, so ffmpeg's "Duration:" and
// "time=" reports reach the caller on the error output and its exit status is
// transkit's.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "container_guard.h"
#include "download/output_formats.h"
#include "ffmpeg_arguments.h"
#include "ffmpeg_location.h"
#include "stream_copy.h"

namespace {

// Exit statuses of the BSD exit codes for a wrong command line and a missing input.
constexpr int kUsage = 64;
constexpr int kNoInput = 66;

// The command line with the streams that need no encoding set to be copied. When
// ffprobe cannot read the source's streams, everything is encoded as asked.
std::vector<std::string> with_stream_copy(std::vector<std::string> args, const std::string& ffprobe,
                                          const std::string& demuxer) {
  const std::optional<std::string> source = transkit::copy_candidate_source(args);
  if (!source) {
    return args;
  }
  return transkit::copy_fitting_streams(std::move(args),
                                        transkit::probe_source(ffprobe, *source, demuxer));
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> ffmpeg = transkit::find_ffmpeg();
  if (!ffmpeg) {
    std::fputs("transkit: ffmpeg was not found\n", stderr);
    return 127;
  }
  const std::optional<std::string> ffprobe = transkit::find_ffprobe(*ffmpeg);
  if (!ffprobe) {
    std::fputs("transkit: ffprobe was not found\n", stderr);
    return 127;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::optional<std::string> input = transkit::single_input(args);
  if (!input) {
    std::fputs("transkit: the command line needs exactly one input (-i FILE)\n", stderr);
    return kUsage;
  }
  if (::access(input->c_str(), R_OK) != 0) {
    std::fprintf(stderr, "transkit: cannot read %s: %s\n", input->c_str(), std::strerror(errno));
    return kNoInput;
  }
  const std::optional<std::string> demuxer = transkit::probe_container(*ffprobe, *input);
  if (!demuxer) {
    std::fputs("transkit: not a video file\n", stderr);
    return pelmora::kConverterNotAVideo;
  }
  args =
      transkit::guarded_arguments(with_stream_copy(std::move(args), *ffprobe, *demuxer), *demuxer);
  const transkit::FfmpegAbilities abilities = transkit::needs_encoder_list(args)
                                                  ? transkit::query_abilities(*ffmpeg)
                                                  : transkit::FfmpegAbilities{};
  std::vector<std::string> words{*ffmpeg};
  for (std::string& word : transkit::ffmpeg_arguments(args, abilities)) {
    words.push_back(std::move(word));
  }
  std::vector<char*> ffmpeg_argv;
  for (std::string& word : words) {
    ffmpeg_argv.push_back(word.data());
  }
  ffmpeg_argv.push_back(nullptr);
  ::execv(ffmpeg->c_str(), ffmpeg_argv.data());
  std::fprintf(stderr, "transkit: cannot run %s: %s\n", ffmpeg->c_str(), std::strerror(errno));
  return 126;
}
