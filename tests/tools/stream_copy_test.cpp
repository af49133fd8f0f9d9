/*
 * Tests the stream-copy step, which turns an encoder value into "copy" where the probed source
 * stream already meets what the output format and its options demand. It also tests which lines
 * are worth probing at all and how ffprobe's listing is read into SourceStream values.
 */
#include "stream_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace transkit {
namespace {

// Video constants set the two size values and leave the audio ones zero; audio constants do the
// reverse.
const SourceStream kH264{"video", "h264", 320, 240, 0, 0};
const SourceStream kMpeg4Small{"video", "mpeg4", 320, 240, 0, 0};
const SourceStream kMpeg4Large{"video", "mpeg4", 640, 480, 0, 0};
const SourceStream kH263Qcif{"video", "h263", 176, 144, 0, 0};
const SourceStream kCover{"video", "mjpeg", 300, 300, 0, 0};
const SourceStream kAacStereo{"audio", "aac", 0, 0, 44100, 2};
const SourceStream kAac48k{"audio", "aac", 0, 0, 48000, 2};
const SourceStream kMp3{"audio", "mp3", 0, 0, 44100, 2};
const SourceStream kAmrNb{"audio", "amr_nb", 0, 0, 8000, 1};
const SourceStream kUnnamedAudio{"audio", "", 0, 0, 44100, 2};

// transkit's arguments for one output, with the source and output paths around them.
std::vector<std::string> line(std::vector<std::string> options) {
  // For example, line({"-f","mp3"}) gives {"-i","/v/a b.flv","-f","mp3","/v/a b.flv_"}.
  options.insert(options.begin(), {"-i", "/v/a b.flv"});
  options.emplace_back("/v/a b.flv_");
  return options;
}

TEST(StreamCopy, CopiesTheStreamsThatAlreadyAreWhatTheFormatPromises) {
  const std::vector<std::string> ipod =
      line({"-sameq", "-vcodec", "mpeg4", "-acodec", "aac", "-f", "mp4", "-y"});
  const std::vector<std::string> mov =
      line({"-sameq", "-vcodec", "mpeg4", "-acodec", "libmp3lame", "-f", "mov", "-y"});
  const std::vector<std::string> psp = line({"-sameq", "-vcodec", "mpeg4", "-s", "320x240",
                                             "-acodec", "aac", "-ar", "48000", "-f", "psp"});
  const std::vector<std::string> phone =
      line({"-sameq", "-vcodec", "h263", "-s", "176x144", "-acodec", "libopencore_amrnb", "-ar",
            "8000", "-ac", "1", "-f", "3gp", "-y"});
  const std::vector<std::string> phone2 =
      line({"-sameq", "-vcodec", "mpeg4", "-acodec", "aac", "-f", "3g2", "-y"});
  const std::vector<std::string> mp3 =
      line({"-vn", "-acodec", "libmp3lame", "-q:a", "2", "-f", "mp3"});
  const std::vector<std::string> avi =
      line({"-sameq", "-vcodec", "mpeg4", "-acodec", "libmp3lame", "-f", "avi", "-y"});

  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<SourceStream> streams;
    const char* video;  // the -vcodec value afterwards; null where the line has none
    const char* audio;
  };
  // The PSP cases hinge on the line's -s and -ar values: a 640×480 MPEG-4 source or 44100 Hz AAC
  // differs from 320x240 or 48000 and is encoded. A cover-art MJPEG stream, an empty stream list
  // and an unnamed codec also prevent a copy. The last case shows a -f before -i describes the
  // input, not the output.
  const std::array<Case, 15> cases{{
      {"H.264 and AAC into MP4", ipod, {kH264, kAacStereo}, "copy", "copy"},
      {"MPEG-4 video and MP3 into MP4", ipod, {kMpeg4Large, kMp3}, "copy", "aac"},
      {"H.264 into MOV, AAC still becomes MP3", mov, {kH264, kAacStereo}, "copy", "libmp3lame"},
      {"MP3 into MOV", mov, {kH264, kMp3}, "copy", "copy"},
      {"PSP takes MPEG-4 video at its size only", psp, {kMpeg4Large, kAac48k}, "mpeg4", "copy"},
      {"PSP takes AAC at its sample rate only", psp, {kMpeg4Small, kAacStereo}, "copy", "aac"},
      {"PSP does not take H.264", psp, {kH264, kAacStereo}, "mpeg4", "aac"},
      {"3GP takes H.263 at its size and AMR-NB", phone, {kH263Qcif, kAmrNb}, "copy", "copy"},
      {"3G2 does not take H.264", phone2, {kH264, kAacStereo}, "mpeg4", "copy"},
      {"MP3 into MP3", mp3, {kH264, kMp3}, nullptr, "copy"},
      {"AVI encodes whatever it gets", avi, {kMpeg4Small, kMp3}, "mpeg4", "libmp3lame"},
      {"a second video stream that does not fit",
       ipod,
       {kH264, kCover, kAacStereo},
       "mpeg4",
       "copy"},
      {"an unreadable source", ipod, {}, "mpeg4", "aac"},
      {"an audio codec ffprobe cannot name", ipod, {kH264, kUnnamedAudio}, "copy", "aac"},
      {"a -f before the input names the input's format",
       {"-f", "mp4", "-i", "in", "-vcodec", "mpeg4", "out"},
       {kH264},
       "mpeg4",
       nullptr},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected line is the input with only the values after -vcodec and -acodec replaced;
    // everything else, -sameq included, must come back unchanged. A null expectation leaves that
    // value as it was.
    std::vector<std::string> expected = c.args;
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
      if (expected[i] == "-vcodec" && c.video != nullptr) {
        expected[i + 1] = c.video;
      }
      if (expected[i] == "-acodec" && c.audio != nullptr) {
        expected[i + 1] = c.audio;
      }
    }
    EXPECT_THAT(copy_fitting_streams(c.args, c.streams), ::testing::ElementsAreArray(expected));
  }
}

TEST(StreamCopy, ProbesOnlyWhereACopyIsPossible) {
  // MP4 and WAV outputs are copy candidates; AVI, ASF and a line with two inputs are not, so those
  // lines are never probed.
  EXPECT_EQ(copy_candidate_source(line({"-vcodec", "mpeg4", "-acodec", "aac", "-f", "mp4"})),
            "/v/a b.flv");
  EXPECT_EQ(copy_candidate_source(line({"-vn", "-acodec", "pcm_s16le", "-f", "wav"})),
            "/v/a b.flv");
  EXPECT_EQ(copy_candidate_source(line({"-vcodec", "mpeg4", "-acodec", "libmp3lame", "-f", "avi"})),
            std::nullopt);
  EXPECT_EQ(copy_candidate_source(
                line({"-f", "asf", "-sameq", "-vcodec", "wmv2", "-acodec", "wmav2", "-y"})),
            std::nullopt);
  EXPECT_EQ(copy_candidate_source({"-i", "a", "-i", "b", "-vcodec", "mpeg4", "-f", "mp4", "out"}),
            std::nullopt);
}

TEST(StreamCopy, ReadsFfprobesStreamListing) {
  // Each line holds one stream as key=value pairs separated by '|'; numeric values are read as
  // integers.
  const std::vector<SourceStream> streams = parse_stream_listing(
      "codec_name=h264|codec_type=video|width=1280|height=720\n"
      "codec_name=aac|codec_type=audio|sample_rate=48000|channels=6\n");
  ASSERT_EQ(streams.size(), 2U);
  EXPECT_EQ(streams[0].type, "video");
  EXPECT_EQ(streams[0].codec, "h264");
  EXPECT_EQ(streams[0].width, 1280);
  EXPECT_EQ(streams[0].height, 720);
  EXPECT_EQ(streams[1].type, "audio");
  EXPECT_EQ(streams[1].codec, "aac");
  EXPECT_EQ(streams[1].sample_rate, 48000);
  EXPECT_EQ(streams[1].channels, 6);
}

}  // namespace
}  // namespace transkit
