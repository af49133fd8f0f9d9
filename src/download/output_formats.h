// The output formats of the format list: caption, the converter's options for the
// format, and the extension of the final file. Also the converter's file name and the
// argument list that converts a download into one of the formats.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download/file_tags.h"

namespace pelmora {

struct OutputFormat {
  std::string_view caption;
  // The middle of the converter's command line, from the quote that closes the input
  // path to the quote that opens the output path. A format with a tail takes the aspect
  // piece between head and tail. An empty head means the format needs no conversion.
  std::string_view middle_head;
  std::string_view middle_tail;
  std::string_view extension;
  // The container holds a title, a comment and a date that the conversion writes.
  bool tagged;
};

inline constexpr std::array<OutputFormat, 11> kOutputFormats{{
    {"FLV for WEB (not converted)", "", "", ".flv", false},
    {"AVI for Windows (XVID + MP3)", "\" -sameq -vcodec mpeg4 ", " -acodec libmp3lame -f avi -y \"",
     ".avi", true},
    // An MPEG program stream holds no tags.
    {"MPEG for Windows (MPEG2 + MP2)",
     "\" -sameq -vcodec mpeg1video -r 29.97  -acodec mp2 -f mpeg -y \"", "", ".mpeg", false},
    {"WMV for Windows (WMV2 + WMAV2)", "\" -f asf -sameq -vcodec wmv2 -acodec wmav2 -y \"", "",
     ".wmv", true},
    // For these formats the converter copies each source stream that already is what the
    // caption promises and encodes only the rest.
    {"MP4 for Ipod (MP4 + AAC)", "\" -sameq -vcodec mpeg4 -acodec aac -f mp4 -y \"", "", ".mp4",
     true},
    {"MOV for Mac (MP4 + MP3)", "\" -sameq -vcodec mpeg4 -acodec libmp3lame -f mov -y \"", "",
     ".mov", true},
    // The PSP's container keeps only the title, in a box of the PSP's own.
    {"MP4 for PSP (MP4 + AAC)",
     "\" -sameq -vcodec mpeg4 -s 320x240 -acodec aac -ar 48000 -f psp -y \"", "", ".mp4", true},
    // The converter picks AAC where the system has no AMR-NB encoder.
    {"3GP for Mobile (H263 + AMR_NB)",
     "\" -sameq -vcodec h263 -s 176x144 -acodec libopencore_amrnb -ar 8000 -ac 1 -f 3gp -y \"", "",
     ".3gp", true},
    {"3G2 for Mobile (MP4 + AAC)", "\" -sameq -vcodec mpeg4 -acodec aac -f 3g2 -y \"", "", ".3g2",
     true},
    // Variable bit rate of about 190 kbit/s; the encoder keeps a mono source mono and
    // mixes more than two channels down to stereo. The tags are ID3v2.3, which more
    // players read than ID3v2.4.
    {"MP3 (audio only)", "\" -vn -acodec libmp3lame -q:a 2 -id3v2_version 3 -f mp3 -y \"", "",
     ".mp3", true},
    {"WAV (audio only)", "\" -vn -acodec pcm_s16le -f wav -y \"", "", ".wav", true},
}};

// The server whose AVI conversion forces a square pixel aspect.
constexpr std::int32_t kSquareAspectServer = 33;

#ifdef _WIN32
inline constexpr std::string_view kConverterFileName = "transkit.exe";
#else
inline constexpr std::string_view kConverterFileName = "transkit";
#endif

// The converter's exit status for an input that is not a video file it may read
// (EX_DATAERR of the BSD exit codes).
inline constexpr int kConverterNotAVideo = 65;

// The message shown when a conversion was asked for and the converter is missing.
std::string converter_missing_message();
// Where an installed program's converter lies, from the program's folder.
inline constexpr std::string_view kConverterFolderFromProgram = PELMORA_CONVERTER_DIR_FROM_BIN;

// The converter of a program in this folder: the one beside it or, for an installed
// program, the one in its helper folder; the path beside it when neither exists, and
// empty for an unknown folder.
std::string converter_path_in(const std::string& program_folder);
// The converter of the running program.
std::string default_converter_path();
// The format with this index; empty for an index outside the list.
std::optional<OutputFormat> output_format(std::int32_t index);
// The argument list that converts `input` into the format: the converter, "-i", the
// input, the format's options, the tags when the format holds them and some are
// given, and the output. The quotes of the pieces only delimit the paths, so paths
// pass through whole, blanks and all.
std::vector<std::string> converter_arguments(const std::string& converter, const std::string& input,
                                             const std::string& output, const OutputFormat& format,
                                             std::int32_t server,
                                             const std::optional<FileTags>& tags = std::nullopt);

}  // namespace pelmora
