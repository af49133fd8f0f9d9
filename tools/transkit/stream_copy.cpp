#include "stream_copy.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace transkit {

namespace {

// The codec option of one output format and the source codecs that already are what
// the encoder it names makes.
struct CopyRule {
  std::string_view format;  // the value of the output's -f
  std::string_view option;  // -vcodec or -acodec
  std::string_view encoder;
  std::array<std::string_view, 2> codecs;  // unused places stay empty
};

// H.264 counts as MPEG-4 video in the MP4 and MOV containers, which carry it everywhere
// they are played; the PSP and phone formats keep the codec they name.
constexpr std::array<CopyRule, 12> kCopyRules{{
    {"mp4", "-vcodec", "mpeg4", {"mpeg4", "h264"}},
    {"mp4", "-acodec", "aac", {"aac"}},
    {"mov", "-vcodec", "mpeg4", {"mpeg4", "h264"}},
    {"mov", "-acodec", "libmp3lame", {"mp3"}},
    {"psp", "-vcodec", "mpeg4", {"mpeg4"}},
    {"psp", "-acodec", "aac", {"aac"}},
    {"3gp", "-vcodec", "h263", {"h263"}},
    {"3gp", "-acodec", "libopencore_amrnb", {"amr_nb"}},
    {"3g2", "-vcodec", "mpeg4", {"mpeg4"}},
    {"3g2", "-acodec", "aac", {"aac"}},
    {"mp3", "-acodec", "libmp3lame", {"mp3"}},
    {"wav", "-acodec", "pcm_s16le", {"pcm_s16le"}},
}};

// The output side of a command line: the options after the one input, and the format
// they name.
struct OutputOptions {
  std::size_t input = 0;  // where the input's path stands
  std::string_view format;
};

// The value of the last `option` after the input; empty when there is none.
std::string_view value_of(const std::vector<std::string>& args, const OutputOptions& output,
                          std::string_view option) {
  std::string_view value;
  for (std::size_t i = output.input + 1; i + 1 < args.size(); ++i) {
    if (args[i] == option) {
      value = args[i + 1];
    }
  }
  return value;
}

// Empty unless the command line has exactly one input.
std::optional<OutputOptions> output_options(const std::vector<std::string>& args) {
  std::optional<OutputOptions> output;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "-i") {
      if (output) {
        return std::nullopt;
      }
      output = OutputOptions{i + 1, {}};
    }
  }
  if (output) {
    // A -f before the input names the input's format, so only the ones after it count.
    output->format = value_of(args, *output, "-f");
  }
  return output;
}

bool rule_applies(const CopyRule& rule, const std::vector<std::string>& args,
                  const OutputOptions& output) {
  return rule.format == output.format && value_of(args, output, rule.option) == rule.encoder;
}

// A property the command line sets ("-s 320x240", "-ar 48000") holds for the stream;
// one it does not set holds for any stream.
bool property_holds(const std::vector<std::string>& args, const OutputOptions& output,
                    std::string_view option, const std::string& actual) {
  const std::string_view wanted = value_of(args, output, option);
  return wanted.empty() || wanted == actual;
}

bool stream_fits(const CopyRule& rule, const SourceStream& stream,
                 const std::vector<std::string>& args, const OutputOptions& output) {
  // A stream whose codec ffprobe cannot name is never taken for a known one.
  if (stream.codec.empty() ||
      std::find(rule.codecs.begin(), rule.codecs.end(), stream.codec) == rule.codecs.end()) {
    return false;
  }
  if (rule.option == "-vcodec") {
    return property_holds(args, output, "-s",
                          std::to_string(stream.width) + "x" + std::to_string(stream.height));
  }
  return property_holds(args, output, "-ar", std::to_string(stream.sample_rate)) &&
         property_holds(args, output, "-ac", std::to_string(stream.channels));
}

// ffmpeg picks one stream of each kind on its own, so a kind is copied only when the
// source has streams of that kind and every one of them fits.
bool every_stream_fits(const CopyRule& rule, const std::vector<SourceStream>& streams,
                       const std::vector<std::string>& args, const OutputOptions& output) {
  const std::string_view type = rule.option == "-vcodec" ? "video" : "audio";
  bool any = false;
  for (const SourceStream& stream : streams) {
    if (stream.type != type) {
      continue;
    }
    if (!stream_fits(rule, stream, args, output)) {
      return false;
    }
    any = true;
  }
  return any;
}

}  // namespace

std::optional<std::string> copy_candidate_source(const std::vector<std::string>& args) {
  const std::optional<OutputOptions> output = output_options(args);
  if (!output) {
    return std::nullopt;
  }
  for (const CopyRule& rule : kCopyRules) {
    if (rule_applies(rule, args, *output)) {
      return args[output->input];
    }
  }
  return std::nullopt;
}

std::vector<std::string> copy_fitting_streams(std::vector<std::string> args,
                                              const std::vector<SourceStream>& streams) {
  const std::optional<OutputOptions> output = output_options(args);
  if (!output) {
    return args;
  }
  std::vector<std::string_view> copied;
  for (const CopyRule& rule : kCopyRules) {
    if (rule_applies(rule, args, *output) && every_stream_fits(rule, streams, args, *output)) {
      copied.push_back(rule.option);
    }
  }
  for (std::size_t i = output->input + 1; i + 1 < args.size(); ++i) {
    if (std::find(copied.begin(), copied.end(), args[i]) != copied.end()) {
      args[i + 1] = "copy";
    }
  }
  return args;
}

}  // namespace transkit
