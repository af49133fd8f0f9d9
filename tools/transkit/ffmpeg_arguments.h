// The translation of transkit's FFmpeg-style command line into one that the system's
// ffmpeg accepts today.
#pragma once

#include <string>
#include <vector>

namespace transkit {

// What the translation needs to know about the ffmpeg it will run.
struct FfmpegAbilities {
  bool amr_nb_encoder = false;  // ffmpeg lists the libopencore_amrnb encoder
};

// True when the translation of these arguments depends on the encoders ffmpeg has.
bool needs_encoder_list(const std::vector<std::string>& args);
// The arguments for ffmpeg, the program path not included: -nostdin, then transkit's
// arguments with every option that ffmpeg no longer accepts replaced.
std::vector<std::string> ffmpeg_arguments(const std::vector<std::string>& args,
                                          const FfmpegAbilities& abilities);

}  // namespace transkit
