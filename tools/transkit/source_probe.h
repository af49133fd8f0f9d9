// What the source file of a conversion holds, as ffprobe tells it: one entry per
// stream with its kind, its codec and the properties a conversion may set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace transkit {

struct SourceStream {
  std::string type;   // ffprobe's codec type: "video", "audio", ...
  std::string codec;  // ffprobe's codec name: "h264", "aac", ...
  int width = 0;      // 0 where ffprobe gives none
  int height = 0;
  int sample_rate = 0;
  int channels = 0;
};

// The streams of ffprobe's compact listing, one "key=value|key=value" line per stream.
std::vector<SourceStream> parse_stream_listing(std::string_view listing);
// Runs ffprobe on the source, read with the demuxer of its probed container and from
// local files only. Empty when ffprobe fails, cannot read the source or does not answer
// in time.
std::vector<SourceStream> probe_source(const std::string& ffprobe, const std::string& source,
                                       const std::string& demuxer);

}  // namespace transkit
