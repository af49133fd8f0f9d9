// How long the conversion into each output format takes for one clip: transkit as the
// download list runs it (streams that already fit the format are copied) against ffmpeg
// running the same line with every stream encoded, as transkit did before it copied.
// Two clips of the given length are made first: H.264 + AAC, as the site serves today,
// and FLV1 + MP3, as it served before. Runs alternate; medians of the rounds.
//
//   conversion_time [SECONDS] [ROUNDS]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "download/output_formats.h"
#include "ffmpeg_arguments.h"
#include "ffmpeg_location.h"
#include "sys/child_process.h"
#include "sys/file_ops.h"

namespace {

struct Timing {
  double wall = 0;  // seconds
  double cpu = 0;   // user + system seconds of the program and the programs it waited for
  int copied = 0;   // streams that ffmpeg copied
  bool ok = false;
};

double children_cpu() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int count_of(const std::string& text, const std::string& word) {
  int count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

Timing run(const std::vector<std::string>& args) {
  const double cpu_before = children_cpu();
  const auto start = std::chrono::steady_clock::now();
  pelmora::ChildProcess child;
  Timing timing;
  if (!child.start(args)) {
    return timing;
  }
  const std::string errors = child.read_until(start + std::chrono::hours(1));
  timing.ok = child.wait().success();
  timing.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timing.cpu = children_cpu() - cpu_before;
  timing.copied = count_of(errors, "(copy)");
  if (!timing.ok) {
    std::fprintf(stderr, "failed: %s\n%s\n", args.front().c_str(), errors.c_str());
  }
  return timing;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Clip {
  const char* name;
  std::vector<std::string> encoders;
};

}  // namespace

int main(int argc, char* argv[]) {
  // A line at a time, so a long run shows how far it got.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string seconds = argc > 1 ? argv[1] : "90";
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string transkit = pelmora::default_converter_path();
  const std::optional<std::string> ffmpeg = transkit::find_ffmpeg();
  if (!pelmora::path_exists(transkit) || !ffmpeg) {
    std::fprintf(stderr, "transkit beside this program and ffmpeg are needed\n");
    return 1;
  }
  const transkit::FfmpegAbilities abilities = transkit::query_abilities(*ffmpeg);
  std::string folder = "/var/tmp/pelmora-conversion-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }

  const std::vector<Clip> clips{
      {"H.264 + AAC",
       {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
        "128k"}},
      {"FLV1 + MP3", {"-c:v", "flv1", "-q:v", "4", "-c:a", "libmp3lame", "-b:a", "128k"}},
  };
  std::printf("| Clip | Format | Copied streams | transkit | all encoded | wall ratio |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Clip& clip : clips) {
    const std::string input = folder + "/clip.flv";
    std::vector<std::string> make{*ffmpeg,
                                  "-nostdin",
                                  "-y",
                                  "-f",
                                  "lavfi",
                                  "-i",
                                  "testsrc2=size=640x360:rate=25:duration=" + seconds,
                                  "-f",
                                  "lavfi",
                                  "-i",
                                  "sine=frequency=440:beep_factor=4:duration=" + seconds,
                                  "-ac",
                                  "2"};
    make.insert(make.end(), clip.encoders.begin(), clip.encoders.end());
    make.push_back(input);
    if (!run(make).ok) {
      return 1;
    }
    for (std::int32_t format = 1;
         format < static_cast<std::int32_t>(pelmora::kOutputFormats.size()); ++format) {
      const pelmora::OutputFormat& output =
          pelmora::kOutputFormats[static_cast<std::size_t>(format)];
      const std::vector<std::string> line =
          pelmora::converter_arguments(transkit, input, input + "_", output, 34);
      std::vector<std::string> encoded{*ffmpeg};
      for (std::string& word : transkit::ffmpeg_arguments(
               std::vector<std::string>(line.begin() + 1, line.end()), abilities)) {
        encoded.push_back(std::move(word));
      }
      std::vector<double> wall[2];
      std::vector<double> cpu[2];
      int copied = 0;
      for (int round = 0; round < rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
          const Timing timing = run(side == 0 ? line : encoded);
          if (!timing.ok) {
            return 1;
          }
          wall[side].push_back(timing.wall);
          cpu[side].push_back(timing.cpu);
          if (side == 0) {
            copied = timing.copied;
          }
          pelmora::remove_file(line.back());
        }
      }
      std::printf("| %s | %s | %d | %.2f s (CPU %.2f s) | %.2f s (CPU %.2f s) | %.3f |\n",
                  clip.name, std::string(output.caption).c_str(), copied, median(wall[0]),
                  median(cpu[0]), median(wall[1]), median(cpu[1]),
                  median(wall[0]) / median(wall[1]));
    }
    pelmora::remove_file(input);
  }
  ::rmdir(folder.c_str());
  return 0;
}
