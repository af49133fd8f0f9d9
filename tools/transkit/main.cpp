// transkit: the converter of the download list. It takes FFmpeg-style command lines
// ("-i INPUT options OUTPUT"), brings them up to date and runs the system's ffmpeg
// in its place, so ffmpeg's "Duration:" and "time=" reports reach the caller on the
// error output and its exit status is transkit's.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ffmpeg_arguments.h"
#include "ffmpeg_location.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::optional<std::string> ffmpeg = transkit::find_ffmpeg();
  if (!ffmpeg) {
    std::fputs("transkit: ffmpeg was not found\n", stderr);
    return 127;
  }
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
