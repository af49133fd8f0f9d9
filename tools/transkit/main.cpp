// transkit: the converter of the download list. It takes FFmpeg-style command lines
// ("-i INPUT options OUTPUT"), copies the source's streams that already are what the
// output format promises, brings the rest up to date and runs the system's ffmpeg in
// its place, so ffmpeg's "Duration:" and "time=" reports reach the caller on the error
// output and its exit status is transkit's.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ffmpeg_arguments.h"
#include "ffmpeg_location.h"
#include "stream_copy.h"

namespace {

// The command line with the streams that need no encoding set to be copied. Without
// ffprobe, or when it cannot read the source, everything is encoded as asked.
std::vector<std::string> with_stream_copy(std::vector<std::string> args,
                                          const std::string& ffmpeg) {
  const std::optional<std::string> source = transkit::copy_candidate_source(args);
  if (!source) {
    return args;
  }
  const std::optional<std::string> ffprobe = transkit::find_ffprobe(ffmpeg);
  if (!ffprobe) {
    return args;
  }
  return transkit::copy_fitting_streams(std::move(args), transkit::probe_source(*ffprobe, *source));
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> ffmpeg = transkit::find_ffmpeg();
  if (!ffmpeg) {
    std::fputs("transkit: ffmpeg was not found\n", stderr);
    return 127;
  }
  const std::vector<std::string> args =
      with_stream_copy(std::vector<std::string>(argv + 1, argv + argc), *ffmpeg);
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
