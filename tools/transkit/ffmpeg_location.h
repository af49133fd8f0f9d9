// Where transkit finds the system's ffmpeg and ffprobe, and what that ffmpeg can do. It is started
// with an empty environment, so it looks in fixed places, never along a search path.
#pragma once

#include <optional>
#include <string>

#include "ffmpeg_arguments.h"

namespace transkit {

// The first runnable ffmpeg beside transkit, in /usr/bin or in /usr/local/bin.
std::optional<std::string> find_ffmpeg();
// The ffprobe beside that ffmpeg, so both come from the same build.
std::optional<std::string> find_ffprobe(const std::string& ffmpeg);
// Asks ffmpeg for its encoders.
FfmpegAbilities query_abilities(const std::string& ffmpeg);

}  // namespace transkit
