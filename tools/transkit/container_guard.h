// The one file a conversion reads. Its container is probed first, with ffprobe allowed
// to recognise only video containers and to open only local files; ffmpeg is then held
// to that container and to local files as well. A playlist, a list of files or anything
// else that names other files or addresses is never read as what it names, so the
// download cannot make ffmpeg read any file but itself.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transkit {

// A container that conversions read: the names ffprobe reports for it, and the demuxer
// that ffmpeg is then told to use.
struct VideoContainer {
  std::string_view probed;
  std::string_view demuxer;
};

// MOV also stands for MP4 and 3GP, Matroska for WebM, MPEG for the program stream.
inline constexpr std::array<VideoContainer, 7> kVideoContainers{{
    {"flv", "flv"},
    {"mov,mp4,m4a,3gp,3g2,mj2", "mov"},
    {"matroska,webm", "matroska"},
    {"mpegts", "mpegts"},
    {"mpeg", "mpeg"},
    {"avi", "avi"},
    {"asf", "asf"},
}};

// The demuxers of the list, joined by commas: the only ones ffprobe may pick.
std::string video_demuxers();
// The demuxer for the format name ffprobe reports; empty for any other container.
std::optional<std::string_view> demuxer_for(std::string_view probed);
// The value of the command line's only "-i"; empty when it has none or several.
std::optional<std::string> single_input(const std::vector<std::string>& args);
// The demuxer for the input's container, as ffprobe finds it; empty when the input is
// no container of the list, cannot be read, or ffprobe does not answer in time.
std::optional<std::string> probe_container(const std::string& ffprobe, const std::string& input);
// The command line with its input held to the demuxer and both its input and its
// output (the last word) to local files: "-protocol_whitelist file -f DEMUXER" before
// "-i", "-protocol_whitelist file" before the output. The output takes none of the
// input's tags and chapters ("-map_metadata -1 -map_chapters -1"): the server chose
// them, so only the tags the command line names reach the converted file.
std::vector<std::string> guarded_arguments(const std::vector<std::string>& args,
                                           std::string_view demuxer);

}  // namespace transkit
