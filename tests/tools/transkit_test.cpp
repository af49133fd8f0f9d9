// transkit with the system's ffmpeg: short clips made at test time go through the
// conversion step into the output formats, and ffprobe tells what came out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>

#include "download/conversion_step.h"
#include "download/output_formats.h"
#include "sys/child_process.h"
#include "sys/file_ops.h"
#include "temp_folder.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;

// A failed start returns a value-initialised ProgramRun, so its text is empty and helpers that
// parse the text see no output at all.
struct ProgramRun {
  ExitStatus exit;
  std::string text;
};

// Runs a program to its end (killed after a deadline), capturing one output stream.
ProgramRun run_program(const std::vector<std::string>& args,
                       ChildProcess::Captured captured = ChildProcess::Captured::Output) {
  ChildProcess child;
  if (!child.start(args, captured)) {
    return {};
  }
  // Reading stops at a deadline 120 s away; the kill that follows ends a program still running
  // then, so the wait below does not block on it.
  const std::string text = child.read_until(std::chrono::steady_clock::now() + 120s);
  child.kill();
  return {child.wait(), text};
}

// Splits at newlines and sorts, so stream order in the file does not matter:
// "mpeg4,video,320,240\nmp3,audio\n" becomes {"mp3,audio", "mpeg4,video,320,240"}. This is why the
// expected lists in the tests are written in sorted order.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// "codec,type[,width,height]" per stream, sorted.
std::vector<std::string> streams_of(const std::string& path) {
  // csv=p=0 drops the section name, so each line holds only the field values; as the expected
  // lists show, an audio stream yields just "codec,audio".
  return sorted_lines(
      run_program({"/usr/bin/ffprobe", "-v", "error", "-show_entries",
                   "stream=codec_name,codec_type,width,height", "-of", "csv=p=0", path})
          .text);
}

// The container's names and, where it has one, its brand.
std::string container_of(const std::string& path) {
  // The values-only writer prints the format name, then the major brand if there is one, each on
  // its own line, e.g. "mov,mp4,m4a,3gp,3g2,mj2\nisom\n". The text is not trimmed, so expected
  // containers end in "\n".
  return run_program({"/usr/bin/ffprobe", "-v", "error", "-show_entries",
                      "format=format_name:format_tags=major_brand", "-of", "default=nw=1:nk=1",
                      path})
      .text;
}

// The md5 of every packet of the file's streams of one kind ("v" or "a"), in order:
// equal lists mean the streams were copied bit for bit.
std::vector<std::string> packet_hashes(const std::string& path, const char* kind) {
  const std::string listing =
      run_program({"/usr/bin/ffprobe", "-v", "error", "-select_streams", kind, "-show_entries",
                   "packet=data_hash", "-show_data_hash", "md5", "-of", "csv=p=0", path})
          .text;
  // A packet's side data may add lines of its own; only the hashes count.
  std::vector<std::string> hashes;
  for (std::size_t at = listing.find("MD5:"); at != std::string::npos;
       at = listing.find("MD5:", at + 1)) {
    // 36 characters are the 4 of "MD5:" plus the 32 hex digits of an md5; the next search starts
    // one past this match.
    hashes.push_back(listing.substr(at, 36));
  }
  return hashes;
}

// Same values-only output as container_of, but with trailing newlines removed, so a single value
// compares directly and two values keep their inner newline, e.g. "mp3\n2".
std::string probe_value(const std::string& path, const char* entries) {
  std::string text = run_program({"/usr/bin/ffprobe", "-v", "error", "-show_entries", entries,
                                  "-of", "default=nw=1:nk=1", path})
                         .text;
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

// The audio of the phone format, which depends on the encoders of this ffmpeg.
std::string phone_audio() {
  // The spaces on both sides keep a longer encoder name that merely contains this one from
  // matching.
  const bool amr_nb = run_program({"/usr/bin/ffmpeg", "-hide_banner", "-encoders"})
                          .text.find(" libopencore_amrnb ") != std::string::npos;
  return amr_nb ? "amr_nb,audio" : "aac,audio";
}

// Makes a clip with ffmpeg from the given options (inputs and encoders).
void make_clip(const std::string& path, std::vector<std::string> options) {
  // The program and quiet flags go first and the output path last, where ffmpeg expects the output
  // file.
  options.insert(options.begin(), {"/usr/bin/ffmpeg", "-nostdin", "-v", "error"});
  options.push_back(path);
  // ffmpeg reports failures on its error stream, so that stream is captured and printed when the
  // assertion fails.
  const ProgramRun made = run_program(options, ChildProcess::Captured::ErrorOutput);
  // ASSERT_TRUE only returns from make_clip, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well.
  ASSERT_TRUE(made.exit.success()) << made.text;
}

// SetUp makes a 2 s, 320x240, 25 fps clip with flv1 video and mp3 audio as kClip in folder_; each
// test copies it into a folder of its own, so conversions never touch this file.
class Transkit : public ::testing::Test {
 protected:
  static constexpr const char* kClip = "abcdefgh.flv";

  void SetUp() override {
    const ProgramRun made =
        run_program({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                     "testsrc=duration=2:size=320x240:rate=25", "-f", "lavfi", "-i",
                     "sine=duration=2", "-c:v", "flv1", "-c:a", "libmp3lame", folder_.file(kClip)},
                    ChildProcess::Captured::ErrorOutput);
    ASSERT_TRUE(made.exit.success()) << made.text;
  }

  testing::TempFolder folder_;
};

class NoMessages : public MessageSink {
 public:
  // Any error the conversion step reports becomes a test failure carrying its text, without
  // stopping the test.
  void show_error(const std::string& text) override { ADD_FAILURE() << text; }
};

TEST_F(Transkit, ConvertsIntoEveryFormat) {
  struct Case {
    std::int32_t format;
    const char* filename;
    const char* container;
    std::vector<std::string> streams;
  };
  // Each case pairs a format index into kOutputFormats with the expected file name, the container
  // text as container_of prints it, and the sorted stream list. Formats 4 and 6 both give clip.mp4
  // and differ only in their brand; formats 9 and 10 are audio only, so they have no video line.
  const std::array<Case, 11> cases{{
      {0, "clip.flv", "flv\n", {"flv1,video,320,240", "mp3,audio"}},
      {1, "clip.avi", "avi\n", {"mp3,audio", "mpeg4,video,320,240"}},
      {2, "clip.mpeg", "mpeg\n", {"mp2,audio", "mpeg1video,video,320,240"}},
      {3, "clip.wmv", "asf\n", {"wmav2,audio", "wmv2,video,320,240"}},
      {4, "clip.mp4", "mov,mp4,m4a,3gp,3g2,mj2\nisom\n", {"aac,audio", "mpeg4,video,320,240"}},
      {5, "clip.mov", "mov,mp4,m4a,3gp,3g2,mj2\nqt  \n", {"mp3,audio", "mpeg4,video,320,240"}},
      {6, "clip.mp4", "mov,mp4,m4a,3gp,3g2,mj2\nMSNV\n", {"aac,audio", "mpeg4,video,320,240"}},
      {7, "clip.3gp", "mov,mp4,m4a,3gp,3g2,mj2\n3gp4\n", {phone_audio(), "h263,video,176,144"}},
      {8, "clip.3g2", "mov,mp4,m4a,3gp,3g2,mj2\n3g2a\n", {"aac,audio", "mpeg4,video,320,240"}},
      {9, "clip.mp3", "mp3\n", {"mp3,audio"}},
      {10, "clip.wav", "wav\n", {"pcm_s16le,audio"}},
  }};
  NoMessages messages;
  const ConverterHooks hooks{[] { return false; }, [](std::int64_t) {}};
  for (const Case& c : cases) {
    // One loop covers every format, so each failure is labelled with that format's caption.
    SCOPED_TRACE(kOutputFormats[static_cast<std::size_t>(c.format)].caption);
    // A fresh folder for each case keeps outputs with the same name, such as clip.mp4 from formats
    // 4 and 6, apart.
    testing::TempFolder folder;
    ASSERT_TRUE(std::filesystem::copy_file(folder_.file(kClip), folder.file(kClip)));
    // The base name "clip" names both the result and, afterwards, the download itself:
    // abcdefgh.flv is later found as clip.flv.
    const ConversionJob job{folder.path(), kClip, "clip", c.format, 34, TRANSKIT, {}};
    const UniqueFd download = open_existing_file(folder.file(kClip));

    const ConversionResult result = run_conversion_step(job, download.get(), hooks, messages);

    EXPECT_EQ(result.outcome, ConversionOutcome::Finished);
    EXPECT_EQ(result.filename, c.filename);
    EXPECT_EQ(container_of(folder.file(c.filename)), c.container);
    EXPECT_THAT(streams_of(folder.file(c.filename)), ::testing::ElementsAreArray(c.streams));
    // The download stays beside the converted file.
    EXPECT_EQ(folder.read("clip.flv"), folder_.read(kClip));
  }
}

// Converts the download `clip` in `folder` through the conversion step.
ConversionResult convert(const testing::TempFolder& folder, const std::string& clip,
                         std::int32_t format) {
  NoMessages messages;
  const ConverterHooks hooks{[] { return false; }, [](std::int64_t) {}};
  // The same job as in ConvertsIntoEveryFormat, with no tags; the download is renamed to
  // clip.<ext>, so callers compare against clip.flv.
  const ConversionJob job{folder.path(), clip, "clip", format, 34, TRANSKIT, {}};
  const UniqueFd download = open_existing_file(folder.file(clip));
  return run_conversion_step(job, download.get(), hooks, messages);
}

TEST_F(Transkit, CopiesTheStreamsThatAlreadyFitAndEncodesTheRest) {
  const std::vector<std::string> two_seconds{
      "-f", "lavfi", "-i", "testsrc=duration=2:size=320x240:rate=25",
      "-f", "lavfi", "-i", "sine=duration=2:sample_rate=48000"};
  // Appends the encoder options after the shared inputs, so all three clips have the same 2 s
  // picture and tone.
  auto with = [&](std::vector<std::string> encoders) {
    std::vector<std::string> options = two_seconds;
    options.insert(options.end(), encoders.begin(), encoders.end());
    return options;
  };
  // AAC at 44100 Hz stereo in FLV; the mpeg4 clip below is written as MP4 and the h263 one as 3GP
  // despite their .flv names, so the converter must judge the download by its content, not its
  // extension.
  ASSERT_NO_FATAL_FAILURE(
      make_clip(folder_.file("h264_aac.flv"),
                with({"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a",
                      "aac", "-ar", "44100", "-ac", "2", "-f", "flv"})));
  ASSERT_NO_FATAL_FAILURE(
      make_clip(folder_.file("mpeg4_aac.flv"),
                with({"-c:v", "mpeg4", "-c:a", "aac", "-ac", "2", "-f", "mp4"})));
  ASSERT_NO_FATAL_FAILURE(make_clip(folder_.file("h263.flv"), with({"-s", "176x144", "-c:v", "h263",
                                                                    "-c:a", "aac", "-f", "3gp"})));

  enum class Stream { Copied, Encoded };
  struct Case {
    const char* clip;
    std::int32_t format;
    std::vector<std::string> streams;
    Stream video;
    Stream audio;
  };
  // Example: h264 with AAC into format 5 keeps the h264 packets but encodes the audio to mp3.
  // abcdefgh.flv into format 9 counts as video "Encoded" because an audio-only output has no video
  // packets, and an empty list never equals the source's.
  const std::array<Case, 10> cases{{
      {"h264_aac.flv", 4, {"aac,audio", "h264,video,320,240"}, Stream::Copied, Stream::Copied},
      {"h264_aac.flv", 5, {"h264,video,320,240", "mp3,audio"}, Stream::Copied, Stream::Encoded},
      {"h264_aac.flv", 6, {"aac,audio", "mpeg4,video,320,240"}, Stream::Encoded, Stream::Encoded},
      {"h264_aac.flv", 8, {"aac,audio", "mpeg4,video,320,240"}, Stream::Encoded, Stream::Copied},
      {"mpeg4_aac.flv", 6, {"aac,audio", "mpeg4,video,320,240"}, Stream::Copied, Stream::Copied},
      {"mpeg4_aac.flv", 8, {"aac,audio", "mpeg4,video,320,240"}, Stream::Copied, Stream::Copied},
      {"h263.flv", 7, {phone_audio(), "h263,video,176,144"}, Stream::Copied, Stream::Encoded},
      {"abcdefgh.flv", 9, {"mp3,audio"}, Stream::Encoded, Stream::Copied},
      // The AVI, MPEG and WMV lines always encode.
      {"mpeg4_aac.flv", 1, {"mp3,audio", "mpeg4,video,320,240"}, Stream::Encoded, Stream::Encoded},
      {"abcdefgh.flv", 4, {"aac,audio", "mpeg4,video,320,240"}, Stream::Encoded, Stream::Encoded},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " into " +
                 std::string(kOutputFormats[static_cast<std::size_t>(c.format)].caption));
    testing::TempFolder folder;
    ASSERT_TRUE(std::filesystem::copy_file(folder_.file(c.clip), folder.file(c.clip)));

    const ConversionResult result = convert(folder, c.clip, c.format);

    ASSERT_EQ(result.outcome, ConversionOutcome::Finished);
    const std::string output = folder.file(result.filename);
    EXPECT_THAT(streams_of(output), ::testing::ElementsAreArray(c.streams));
    // Packets of the output are compared with those of the download, which the step renamed to
    // clip.flv; equal lists mean the stream was copied.
    EXPECT_EQ(packet_hashes(output, "v") == packet_hashes(folder.file("clip.flv"), "v"),
              c.video == Stream::Copied);
    EXPECT_EQ(packet_hashes(output, "a") == packet_hashes(folder.file("clip.flv"), "a"),
              c.audio == Stream::Copied);
  }
}

TEST_F(Transkit, EncodesMp3AtAVariableRateOfAbout190KbitsInAtMostTwoChannels) {
  // Four seconds of pink noise per channel, with a different seed for each, so the two channels
  // carry different signals.
  const std::string noise = "anoisesrc=d=4:c=pink:a=0.3:seed=";
  ASSERT_NO_FATAL_FAILURE(make_clip(
      folder_.file("stereo.flv"),
      {"-f", "lavfi", "-i", noise + "1", "-f", "lavfi", "-i", noise + "2", "-filter_complex",
       "[0][1]join=inputs=2:channel_layout=stereo", "-c:a", "aac", "-b:a", "256k", "-f", "flv"}));
  ASSERT_NO_FATAL_FAILURE(
      make_clip(folder_.file("mono.flv"),
                {"-f", "lavfi", "-i", "sine=duration=2", "-c:a", "aac", "-f", "flv"}));
  // One tone split into six channels and joined as 5.1, in an MP4 container; the expected result
  // below is two channels.
  ASSERT_NO_FATAL_FAILURE(
      make_clip(folder_.file("six.flv"),
                {"-f", "lavfi", "-i", "sine=duration=2", "-filter_complex",
                 "[0]asplit=6[a][b][c][d][e][f];[a][b][c][d][e][f]join=inputs=6:channel_layout=5.1",
                 "-c:a", "aac", "-f", "mp4"}));
  struct Case {
    const char* clip;
    const char* channels;
  };
  // Stereo stays at 2 channels, mono stays at 1, and 5.1 is reduced to 2.
  const std::array<Case, 3> cases{{{"stereo.flv", "2"}, {"mono.flv", "1"}, {"six.flv", "2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    testing::TempFolder folder;
    ASSERT_TRUE(std::filesystem::copy_file(folder_.file(c.clip), folder.file(c.clip)));

    const ConversionResult result = convert(folder, c.clip, 9);

    ASSERT_EQ(result.outcome, ConversionOutcome::Finished);
    const std::string output = folder.file(result.filename);
    EXPECT_EQ(probe_value(output, "stream=codec_name,channels"), std::string("mp3\n") + c.channels);
    // Only the stereo noise clip is checked for rate; the bounds 150000 and 250000 bracket about
    // 190 kbit/s.
    if (std::string(c.clip) == "stereo.flv") {
      const int bit_rate = std::stoi(probe_value(output, "format=bit_rate"));
      EXPECT_GT(bit_rate, 150000);
      EXPECT_LT(bit_rate, 250000);
      // The encoder marks a variable-rate file "Xing" in its first frame, a constant-rate
      // one "Info".
      EXPECT_THAT(folder.read(result.filename).substr(0, 1024), ::testing::HasSubstr("Xing"));
    }
  }
}

// A short, small clip whose container brings tags of its own.
void make_decoy_clip(const std::string& path) {
  // Every tag value contains "DECOY" or "1999", so a later search of any output for these strings
  // shows whether the download's own tags survived.
  make_clip(path, {"-f",        "lavfi",
                   "-i",        "testsrc=duration=0.5:size=176x144:rate=25",
                   "-f",        "lavfi",
                   "-i",        "sine=duration=0.5",
                   "-c:v",      "flv1",
                   "-c:a",      "libmp3lame",
                   "-metadata", "title=DECOY title",
                   "-metadata", "comment=DECOY comment",
                   "-metadata", "date=1999-01-01",
                   "-metadata", "artist=DECOY artist",
                   "-f",        "flv"});
}

// The tags ffprobe reads from a file: its container's, and every tag of the container
// and its streams as "key=value" lines.
struct ProbedTags {
  // Container tags by name, for looking up exact values.
  std::map<std::string, std::string> format;
  // Every container and stream tag as one block of lines, for substring searches.
  std::string all;
};

ProbedTags probed_tags(const std::string& path) {
  const nlohmann::json probed =
      nlohmann::json::parse(run_program({"/usr/bin/ffprobe", "-v", "error", "-show_format",
                                         "-show_streams", "-of", "json", path})
                                .text);
  ProbedTags tags;
  auto add = [&tags](const nlohmann::json& object, bool container) {
    // A section without tags yields an empty object, so it adds nothing and nothing throws.
    const nlohmann::json found = object.value("tags", nlohmann::json::object());
    for (const auto& [key, value] : found.items()) {
      tags.all += key + "=" + value.get<std::string>() + "\n";
      if (container) {
        tags.format[key] = value.get<std::string>();
      }
    }
  };
  add(probed.at("format"), true);
  for (const nlohmann::json& stream : probed.at("streams")) {
    add(stream, false);
  }
  return tags;
}

// The text of a 3GPP asset box ("titl", "dscp"), which ffprobe does not read: a full box
// with a language code before a text that ends in a NUL. The boxes stand in the movie
// box at the end of the file.
std::string asset_text(const std::string& file, std::string_view type) {
  // The last match is taken because the boxes sit at the end of the file, and earlier bytes could
  // contain the same four letters. A match fewer than 4 bytes from the start leaves no room for
  // the size and yields an empty string.
  const std::size_t at = file.rfind(type);
  if (at == std::string::npos || at < 4) {
    return {};
  }
  std::uint32_t size = 0;
  for (std::size_t i = at - 4; i < at; ++i) {
    // The four bytes before the type form the box size, most significant byte first, counted from
    // the start of the box at at - 4.
    size = (size << 8U) | static_cast<unsigned char>(file[i]);
  }
  // Text starts after the type (4 bytes), version and flags (4) and language code (2). Example:
  // type at 100, so text at 110; with size 30 the box ends at 96 + 30 = 126, and 16 bytes are
  // taken.
  const std::size_t text = at + 4 + 4 + 2;
  std::string value = file.substr(text, at - 4 + size - text);
  // The text ends in a NUL, which is stripped so the value compares equal to the title given in
  // the job.
  while (!value.empty() && value.back() == '\0') {
    value.pop_back();
  }
  return value;
}

TEST_F(Transkit, AConvertedFileCarriesTheTitleAddressAndDateAndNoneOfTheStreamsTags) {
  // The served stream brings a title, comment, date and artist of its own.
  ASSERT_NO_FATAL_FAILURE(make_decoy_clip(folder_.file("decoy.flv")));
  std::string long_title;
  for (int i = 0; i < 100; ++i) {
    // In UTF-8, "Ä" takes two bytes, so each piece is four bytes and the trace reports 400.
    long_title += "Ä1 ";  // three characters, 300 in all
  }
  // The first title mixes umlauts, the characters "=", ";", "#" and "\" and a newline, so tag
  // values must survive being written whole.
  const std::array<std::string, 2> titles{"Grüße = ; # \\ aus Köln\nzweite Zeile", long_title};
  const std::string address = "https://www.pelmora.com/videos/concert?list=1&t=2#x";
  const std::string date = "2026-12-13";

  enum class Reader { Ffprobe, AssetBoxes };
  struct Case {
    std::int32_t format;
    Reader reader;
  };
  // Every format whose container holds tags.
  const std::array<Case, 8> cases{{{1, Reader::Ffprobe},
                                   {3, Reader::Ffprobe},
                                   {4, Reader::Ffprobe},
                                   {5, Reader::Ffprobe},
                                   {7, Reader::AssetBoxes},
                                   {8, Reader::AssetBoxes},
                                   {9, Reader::Ffprobe},
                                   {10, Reader::Ffprobe}}};
  NoMessages messages;
  const ConverterHooks hooks{[] { return false; }, [](std::int64_t) {}};
  for (const Case& c : cases) {
    for (const std::string& title : titles) {
      SCOPED_TRACE(std::string(kOutputFormats[static_cast<std::size_t>(c.format)].caption) +
                   ", title of " + std::to_string(title.size()) + " bytes");
      testing::TempFolder folder;
      ASSERT_TRUE(std::filesystem::copy_file(folder_.file("decoy.flv"), folder.file("decoy.flv")));
      const ConversionJob job{folder.path(),
                              "decoy.flv",
                              "clip",
                              c.format,
                              34,
                              TRANSKIT,
                              FileTags{title, address, date}};
      const UniqueFd download = open_existing_file(folder.file("decoy.flv"));

      const ConversionResult result = run_conversion_step(job, download.get(), hooks, messages);

      ASSERT_EQ(result.outcome, ConversionOutcome::Finished) << result.reason;
      const ProbedTags tags = probed_tags(folder.file(result.filename));
      // "DECOY" and "1999" come only from the download's own tags, so finding neither shows those
      // tags were dropped.
      EXPECT_THAT(tags.all, ::testing::Not(::testing::HasSubstr("DECOY")));
      EXPECT_THAT(tags.all, ::testing::Not(::testing::HasSubstr("1999")));
      if (c.reader == Reader::Ffprobe) {
        EXPECT_THAT(tags.format, ::testing::Contains(::testing::Pair("title", title)));
        // The address is carried in the comment tag and the date in the date tag.
        EXPECT_THAT(tags.format, ::testing::Contains(::testing::Pair("comment", address)));
        EXPECT_THAT(tags.format, ::testing::Contains(::testing::Pair("date", date)));
      } else {
        const std::string file = folder.read(result.filename);
        EXPECT_THAT(file, ::testing::Not(::testing::HasSubstr("DECOY")));
        // For the asset-box formats only the title and the address are checked; the date is not.
        EXPECT_EQ(asset_text(file, "titl"), title);
        EXPECT_EQ(asset_text(file, "dscp"), address);
      }
      // The download stays what the server sent.
      EXPECT_EQ(folder.read("clip.flv"), folder_.read("decoy.flv"));
    }
  }
}

TEST_F(Transkit, WithoutTagsAConvertedFileCarriesNoTitleAddressOrDate) {
  ASSERT_NO_FATAL_FAILURE(make_decoy_clip(folder_.file("decoy.flv")));
  // Without FileTags, no title or comment tag may appear, which also rules out the decoy's tags
  // being carried over.
  for (const std::int32_t format : {2, 4, 6, 9}) {
    SCOPED_TRACE(kOutputFormats[static_cast<std::size_t>(format)].caption);
    testing::TempFolder folder;
    ASSERT_TRUE(std::filesystem::copy_file(folder_.file("decoy.flv"), folder.file("decoy.flv")));

    const ConversionResult result = convert(folder, "decoy.flv", format);

    ASSERT_EQ(result.outcome, ConversionOutcome::Finished) << result.reason;
    const std::string tags = probed_tags(folder.file(result.filename)).all;
    EXPECT_THAT(tags, ::testing::Not(::testing::HasSubstr("DECOY")));
    EXPECT_THAT(tags, ::testing::Not(::testing::HasSubstr("title=")));
    EXPECT_THAT(tags, ::testing::Not(::testing::HasSubstr("comment=")));
  }
}

// A download in a shared folder whose converter output name was known in advance:
// the link planted there leads nowhere the conversion goes.
TEST_F(Transkit, ALinkPlantedAtTheOldOutputNameIsLeftAlone) {
  testing::TempFolder folder;
  ASSERT_TRUE(std::filesystem::copy_file(folder_.file(kClip), folder.file(kClip)));
  folder.write("victim", "the user's file");
  // A symbolic link at the download name with "_" added, pointing at the victim file.
  const std::string planted = folder.file(std::string(kClip) + "_");
  ASSERT_EQ(::symlink(folder.file("victim").c_str(), planted.c_str()), 0);

  const ConversionResult result = convert(folder, kClip, 1);

  ASSERT_EQ(result.outcome, ConversionOutcome::Finished) << result.reason;
  EXPECT_EQ(result.filename, "clip.avi");
  EXPECT_EQ(folder.read("victim"), "the user's file");
  // The link is still a link and the victim is unchanged. symlink_status does not follow links, so
  // clip.avi must itself be a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
  EXPECT_TRUE(
      std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.file("clip.avi"))));
  EXPECT_EQ(container_of(folder.file("clip.avi")), "avi\n");
}

// A stream that is a playlist or a list of files would make ffmpeg read what it names;
// such a download is refused before ffmpeg runs, and nothing it names is copied.
TEST_F(Transkit, APlaylistOrFileListIsRefusedAsNotAVideoFile) {
  // A local video of a kind that ffmpeg takes as a playlist's segment.
  const std::string local = folder_.file("local.ts");
  // The fixture clip's streams, copied without encoding into an MPEG-TS file that the lists below
  // point at.
  ASSERT_NO_FATAL_FAILURE(
      make_clip(local, {"-i", folder_.file(kClip), "-c", "copy", "-f", "mpegts"}));
  struct Case {
    const char* name;
    std::string download;
  };
  // Each download is text: a playlist naming local.ts, a concat list naming it, a single address
  // on the loopback interface, and an empty file.
  const std::array<Case, 4> cases{{
      {"HLS playlist",
       "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + local + "\n#EXT-X-ENDLIST\n"},
      {"concat list", "ffconcat version 1.0\nfile '" + local + "'\n"},
      {"text naming an address", "http://127.0.0.1:9/clip.flv\n"},
      {"empty", ""},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    folder.write(kClip, c.download);

    const ConversionResult result = convert(folder, kClip, 1);

    // Refusal leaves the download renamed to clip.flv with its bytes unchanged and no other file
    // in the folder, so nothing local.ts names was copied in.
    EXPECT_EQ(result.outcome, ConversionOutcome::Failed);
    EXPECT_EQ(result.reason, "not a video file");
    EXPECT_EQ(result.filename, "clip.flv");
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("clip.flv"));
    EXPECT_EQ(folder.read("clip.flv"), c.download);
  }
}

TEST_F(Transkit, PassesTheReportsAndTheExitStatusOfFfmpegThrough) {
  // Started as the download list starts it: an empty environment, no shell.
  const ProgramRun converted =
      run_program(converter_arguments(TRANSKIT, folder_.file(kClip), folder_.file("out.avi"),
                                      kOutputFormats[1], 33),
                  ChildProcess::Captured::ErrorOutput);
  EXPECT_TRUE(converted.exit.success()) << converted.text;
  // The input header and the progress lines show the full 2 s of the clip.
  EXPECT_THAT(converted.text, ::testing::HasSubstr("Duration: 00:00:02.0"));
  EXPECT_THAT(converted.text, ::testing::HasSubstr("time=00:00:02"));

  // A copy reports the same way, and the probe before it adds nothing.
  ASSERT_NO_FATAL_FAILURE(make_clip(folder_.file("h264.flv"),
                                    {"-f", "lavfi", "-i", "testsrc=duration=2:size=320x240:rate=25",
                                     "-c:v", "libx264", "-preset", "ultrafast", "-f", "flv"}));
  const ProgramRun copied =
      run_program(converter_arguments(TRANSKIT, folder_.file("h264.flv"), folder_.file("out.mp4"),
                                      kOutputFormats[4], 34),
                  ChildProcess::Captured::ErrorOutput);
  EXPECT_TRUE(copied.exit.success()) << copied.text;
  // The captured text starts with ffmpeg's own banner, so the probe run before the copy printed
  // nothing ahead of it.
  EXPECT_THAT(copied.text, ::testing::StartsWith("ffmpeg version"));
  // ffmpeg's stream mapping line shows the h264 stream was copied, not encoded.
  EXPECT_THAT(copied.text, ::testing::HasSubstr("-> #0:0 (copy)"));
  EXPECT_THAT(copied.text, ::testing::HasSubstr("Duration: 00:00:02.0"));
  // A copy's last position is the last packet's time, one frame short of the end.
  EXPECT_THAT(copied.text, ::testing::ContainsRegex("time=00:00:0[12]\\."));

  const ProgramRun failed =
      run_program(converter_arguments(TRANSKIT, folder_.file("missing.flv"),
                                      folder_.file("missing.avi"), kOutputFormats[1], 0),
                  ChildProcess::Captured::ErrorOutput);
  // A missing input makes ffmpeg exit normally with a nonzero code, and that code is passed
  // through.
  EXPECT_TRUE(failed.exit.exited);
  EXPECT_NE(failed.exit.code, 0);
}

}  // namespace
}  // namespace pelmora
