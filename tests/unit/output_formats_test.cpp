/*
 * Tests converter_arguments, which builds an argument vector in this order: the converter path,
 * "-i", the input, the output format's own options, and the output path last. The server code can
 * change the options; for format 1, server 33 adds "-aspect 1:1". output_format returns nothing
 * for an index outside 0 to 10.
 */
#include "download/output_formats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace pelmora {
namespace {

TEST(OutputFormats, ArgumentListsKeepPathsWhole) {
  // Blanks, quotes and shell syntax in a path must not split it or reach a shell.
  const std::string input = "/home/a b/\"x\"; rm -rf ~/abcdefgh.flv";
  struct Case {
    std::int32_t format;
    std::int32_t server;
    std::vector<std::string> options;
  };
  const std::array<Case, 4> cases{{
      {1, 34, {"-sameq", "-vcodec", "mpeg4", "-acodec", "libmp3lame", "-f", "avi", "-y"}},
      {1,
       33,
       {"-sameq", "-vcodec", "mpeg4", "-aspect", "1:1", "-acodec", "libmp3lame", "-f", "avi",
        "-y"}},
      {2,
       33,
       {"-sameq", "-vcodec", "mpeg1video", "-r", "29.97", "-acodec", "mp2", "-f", "mpeg", "-y"}},
      {3, 34, {"-f", "asf", "-sameq", "-vcodec", "wmv2", "-acodec", "wmav2", "-y"}},
  }};
  for (const Case& c : cases) {
    // The trace label joins format and server; for example, format 2 with server 33 gives 233.
    SCOPED_TRACE(c.format * 100 + c.server);
    std::vector<std::string> expected{"/opt/pelmora/transkit", "-i", input};
    expected.insert(expected.end(), c.options.begin(), c.options.end());
    expected.push_back(input + "_");
    EXPECT_THAT(converter_arguments("/opt/pelmora/transkit", input, input + "_",
                                    *output_format(c.format), c.server),
                ::testing::ElementsAreArray(expected));
  }
}

TEST(OutputFormats, IndexesOutsideTheListAndTheMissingConverterMessage) {
  EXPECT_FALSE(output_format(-1));
  EXPECT_FALSE(output_format(11));
  // Index 10 is the last entry, and its extension is ".wav".
  EXPECT_EQ(output_format(10)->extension, ".wav");
  EXPECT_EQ(converter_missing_message(), "transkit was not found. Conversion aborted.");
}

}  // namespace
}  // namespace pelmora
