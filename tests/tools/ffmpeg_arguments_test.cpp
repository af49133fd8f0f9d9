/*
 * Tests the rewriting of old ffmpeg option lines. Each expected line starts with -nostdin, -sameq
 * becomes "-q:v 2", and libopencore_amrnb becomes aac only where ffmpeg lacks that encoder.
 */
#include "ffmpeg_arguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace transkit {
namespace {

TEST(FfmpegArguments, OutdatedOptionsAreReplaced) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool amr_nb_encoder;
    bool needs_encoder_list;
    std::vector<std::string> ffmpeg;
  };
  // The flags give, in order, whether ffmpeg has the AMR-NB encoder and whether the line makes it
  // necessary to ask ffmpeg for its encoder list.
  const std::array<Case, 4> cases{{
      {"same quality becomes a fixed quantiser",
       {"-i", "/v/a b.flv", "-sameq", "-vcodec", "mpeg4", "-acodec", "libmp3lame", "/v/a b.flv_"},
       false,
       false,
       {"-nostdin", "-i", "/v/a b.flv", "-q:v", "2", "-vcodec", "mpeg4", "-acodec", "libmp3lame",
        "/v/a b.flv_"}},
      {"AMR-NB audio without its encoder becomes AAC",
       {"-i", "in", "-acodec", "libopencore_amrnb", "-ar", "8000", "out"},
       false,
       true,
       {"-nostdin", "-i", "in", "-acodec", "aac", "-ar", "8000", "out"}},
      {"AMR-NB audio stays where ffmpeg has the encoder",
       {"-i", "in", "-acodec", "libopencore_amrnb", "out"},
       true,
       true,
       {"-nostdin", "-i", "in", "-acodec", "libopencore_amrnb", "out"}},
      {"a value alone is not an option",
       {"-i", "libopencore_amrnb", "out"},
       false,
       false,
       {"-nostdin", "-i", "libopencore_amrnb", "out"}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The encoder list is needed only when libopencore_amrnb is the value of -acodec; the last
    // case shows the same word after -i does not count.
    EXPECT_EQ(needs_encoder_list(c.args), c.needs_encoder_list);
    EXPECT_THAT(ffmpeg_arguments(c.args, FfmpegAbilities{c.amr_nb_encoder}),
                ::testing::ElementsAreArray(c.ffmpeg));
  }
}

}  // namespace
}  // namespace transkit
