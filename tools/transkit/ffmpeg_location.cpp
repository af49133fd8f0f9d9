/*
 * Looks for ffmpeg in fixed places by execute permission, takes ffprobe from the same folder, and
 * runs ffmpeg -encoders to learn whether the AMR-NB encoder is there.
 */
#include "ffmpeg_location.h"

#include <unistd.h>

#include <array>
#include <chrono>

#include "sys/child_process.h"
#include "sys/file_ops.h"

namespace transkit {

namespace {

// The encoder list arrives within moments; a hung ffmpeg must not hang transkit.
constexpr std::chrono::seconds kListDeadline{30};

}  // namespace

std::optional<std::string> find_ffmpeg() {
  const std::string beside = pelmora::program_folder();
  // An empty program folder leaves an empty candidate, which the loop skips.
  std::array<std::string, 3> candidates{beside.empty() ? std::string() : beside + "ffmpeg",
                                        "/usr/bin/ffmpeg", "/usr/local/bin/ffmpeg"};
  for (const std::string& candidate : candidates) {
    if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::string> find_ffprobe(const std::string& ffmpeg) {
  // "/usr/bin/ffmpeg" gives "/usr/bin/ffprobe"; with no slash, rfind's npos plus one wraps to 0
  // and the bare name remains.
  const std::string ffprobe = ffmpeg.substr(0, ffmpeg.rfind('/') + 1) + "ffprobe";
  if (::access(ffprobe.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  return ffprobe;
}

FfmpegAbilities query_abilities(const std::string& ffmpeg) {
  pelmora::ChildProcess lister;
  if (!lister.start({ffmpeg, "-hide_banner", "-encoders"},
                    pelmora::ChildProcess::Captured::Output)) {
    return {};
  }
  const std::string listing = lister.read_until(std::chrono::steady_clock::now() + kListDeadline);
  lister.kill();
  lister.wait();
  // The spaces around the name keep a longer encoder name that contains it from matching.
  return {listing.find(" libopencore_amrnb ") != std::string::npos};
}

}  // namespace transkit
