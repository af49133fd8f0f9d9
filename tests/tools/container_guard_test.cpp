/*
 * Tests that the container guard maps only known probed container names to a demuxer. They also
 * check that it pins a single input to its container and limits input and output to the file
 * protocol.
 */
#include "container_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace transkit {
namespace {

TEST(ContainerGuard, OnlyVideoContainersHaveADemuxer) {
  struct Case {
    const char* probed;
    const char* demuxer;  // "" for none
  };
  // Only these exact probed strings count: "mov" alone, "hls", "concat" and the empty string get
  // no demuxer.
  constexpr std::array<Case, 11> cases{{
      {"flv", "flv"},
      {"mov,mp4,m4a,3gp,3g2,mj2", "mov"},
      {"matroska,webm", "matroska"},
      {"mpegts", "mpegts"},
      {"mpeg", "mpeg"},
      {"avi", "avi"},
      {"asf", "asf"},
      {"hls", ""},
      {"concat", ""},
      {"mov", ""},
      {"", ""},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probed);
    // value_or("") turns a missing demuxer into "" so it can be compared with the table.
    EXPECT_EQ(demuxer_for(c.probed).value_or(""), c.demuxer);
  }
  EXPECT_EQ(video_demuxers(), "flv,mov,matroska,mpegts,mpeg,avi,asf");
}

TEST(ContainerGuard, TheOneInputIsHeldToItsContainerAndEveryFileToTheFileProtocol) {
  const std::vector<std::string> line{"-i", "/v/a b.flv", "-vcodec", "mpeg4",
                                      "-f", "avi",        "-y",      "/v/out"};
  EXPECT_EQ(single_input(line), "/v/a b.flv");
  // The forced input format and the input whitelist go before -i; metadata and chapter dropping
  // and a second whitelist go just before the output path, which stays last.
  EXPECT_THAT(
      guarded_arguments(line, "flv"),
      ::testing::ElementsAre("-protocol_whitelist", "file", "-f", "flv", "-i", "/v/a b.flv",
                             "-vcodec", "mpeg4", "-f", "avi", "-y", "-map_metadata", "-1",
                             "-map_chapters", "-1", "-protocol_whitelist", "file", "/v/out"));

  // Two inputs, no input, or an -i with no value after it all mean there is no single input.
  EXPECT_FALSE(single_input({"-i", "a", "-i", "b", "out"}));
  EXPECT_FALSE(single_input({"-vcodec", "mpeg4", "out"}));
  EXPECT_FALSE(single_input({"out", "-i"}));
}

}  // namespace
}  // namespace transkit
