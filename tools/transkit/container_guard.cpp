/*
 * Chains the guard: single_input picks the one input, probe_container runs ffprobe on it with only
 * the file protocol and the listed demuxers allowed and maps its answer back through demuxer_for,
 * and guarded_arguments then pins ffmpeg's command line to that demuxer.
 */
#include "container_guard.h"

#include <chrono>

#include "sys/child_process.h"

namespace transkit {

namespace {

// ffprobe reads only the start of a local file; a hung one must not hang transkit.
constexpr std::chrono::seconds kProbeDeadline{30};
// The protocols ffprobe and ffmpeg may open: local files and nothing else.
constexpr std::string_view kLocalFilesOnly = "file";

}  // namespace

std::string video_demuxers() {
  std::string list;
  // With the seven entries this gives "flv,mov,matroska,mpegts,mpeg,avi,asf".
  for (const VideoContainer& container : kVideoContainers) {
    if (!list.empty()) {
      list += ',';
    }
    list += container.demuxer;
  }
  return list;
}

std::optional<std::string_view> demuxer_for(std::string_view probed) {
  for (const VideoContainer& container : kVideoContainers) {
    // Whole-string match: ffprobe reports "mov,mp4,m4a,3gp,3g2,mj2" for an MP4 file, so "mp4"
    // alone matches nothing.
    if (container.probed == probed) {
      return container.demuxer;
    }
  }
  return std::nullopt;
}

std::optional<std::string> single_input(const std::vector<std::string>& args) {
  std::optional<std::string> input;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "-i") {
      continue;
    }
    // A second "-i", or one with no word after it, rejects the whole command line.
    if (input || i + 1 >= args.size()) {
      return std::nullopt;
    }
    input = args[i + 1];
  }
  return input;
}

std::optional<std::string> probe_container(const std::string& ffprobe, const std::string& input) {
  pelmora::ChildProcess prober;
  if (!prober.start({ffprobe, "-v", "error", "-protocol_whitelist", std::string(kLocalFilesOnly),
                     "-format_whitelist", video_demuxers(), "-show_entries", "format=format_name",
                     "-of", "default=noprint_wrappers=1:nokey=1", "-i", input},
                    pelmora::ChildProcess::Captured::Output)) {
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + kProbeDeadline;
  std::string answer = prober.read_until(deadline);
  // Killing before wait keeps wait from blocking on an ffprobe still running past the deadline.
  if (std::chrono::steady_clock::now() >= deadline) {
    prober.kill();
  }
  if (!prober.wait().success()) {
    return std::nullopt;
  }
  // Drops the line ending ffprobe prints after the format name, so the exact match in demuxer_for
  // can succeed.
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) {
    answer.pop_back();
  }
  const std::optional<std::string_view> demuxer = demuxer_for(answer);
  if (!demuxer) {
    return std::nullopt;
  }
  return std::string(*demuxer);
}

std::vector<std::string> guarded_arguments(const std::vector<std::string>& args,
                                           std::string_view demuxer) {
  std::vector<std::string> guarded;
  // Example with demuxer "flv": {-i a.flv -f mp4 b.mp4} becomes {-protocol_whitelist file -f flv
  // -i a.flv -f mp4 -map_metadata -1 -map_chapters -1 -protocol_whitelist file b.mp4}.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-i") {
      guarded.insert(guarded.end(), {"-protocol_whitelist", std::string(kLocalFilesOnly), "-f",
                                     std::string(demuxer)});
    } else if (i + 1 == args.size()) {
      guarded.insert(guarded.end(), {"-map_metadata", "-1", "-map_chapters", "-1",
                                     "-protocol_whitelist", std::string(kLocalFilesOnly)});
    }
    guarded.push_back(args[i]);
  }
  return guarded;
}

}  // namespace transkit
