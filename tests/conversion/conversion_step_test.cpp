#include "download/conversion_step.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <map>

#include "sys/file_ops.h"
#include "temp_folder.h"

namespace pelmora {
namespace {

using ::testing::ElementsAreArray;
using ::testing::Matcher;
using ::testing::MatchesRegex;

class RecordingSink : public MessageSink {
 public:
  void show_error(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

constexpr const char* kDownload = "abcdefgh.flv";
constexpr const char* kVideo = "the downloaded video";
constexpr const char* kMissing = "transkit was not found. Conversion aborted.";

TEST(ConversionStep, NamesOutcomesAndTheUsersFiles) {
  struct Case {
    const char* name;
    // The converter: a name that chooses the fake's behaviour, "" for none, "plain"
    // for a file that is not a program.
    const char* converter;
    std::int32_t format;
    std::map<std::string, std::string> users_files;
    int stop_at_ask;  // -1: no stop
    ConversionOutcome outcome;
    const char* filename;  // a regular expression
    std::vector<std::string> messages;
    std::vector<const char*> names;  // regular expressions, in sorted order
  };
  const std::array<Case, 12> cases{{
      {"missing converter, no conversion asked",
       "",
       0,
       {},
       -1,
       ConversionOutcome::Finished,
       "clip\\.flv",
       {},
       {"clip\\.flv"}},
      {"missing converter keeps the user's file",
       "",
       1,
       {{"clip.flv", "older"}},
       -1,
       ConversionOutcome::Finished,
       "clip_[A-Z][a-z][A-Za-z]\\.flv",
       {kMissing},
       {"clip\\.flv", "clip_[A-Z][a-z][A-Za-z]\\.flv"}},
      {"no conversion asked",
       "convert",
       0,
       {},
       -1,
       ConversionOutcome::Finished,
       "clip\\.flv",
       {},
       {"clip\\.flv"}},
      {"converted",
       "convert",
       1,
       {},
       -1,
       ConversionOutcome::Finished,
       "clip\\.avi",
       {},
       {"clip\\.avi", "clip\\.flv"}},
      // An earlier run left both names: the new files get suffixes, never a second
      // extension, and the older files stay as they were.
      {"final names taken",
       "convert",
       1,
       {{"clip.avi", "older"}, {"clip.flv", "older"}},
       -1,
       ConversionOutcome::Finished,
       "clip_[A-Z][a-z][A-Za-z]\\.avi",
       {},
       {"clip\\.avi", "clip\\.flv", "clip_[A-Z][a-z][A-Za-z]\\.(avi|flv)",
        "clip_[A-Z][a-z][A-Za-z]\\.(avi|flv)"}},
      {"failing converter",
       "fail",
       1,
       {},
       -1,
       ConversionOutcome::Failed,
       "clip\\.flv",
       {},
       {"clip\\.flv"}},
      {"converter writes nothing",
       "nooutput",
       2,
       {},
       -1,
       ConversionOutcome::Failed,
       "clip\\.flv",
       {},
       {"clip\\.flv"}},
      {"converter writes an empty file",
       "empty",
       3,
       {},
       -1,
       ConversionOutcome::Failed,
       "clip\\.flv",
       {},
       {"clip\\.flv"}},
      {"converter cannot start",
       "plain",
       1,
       {},
       -1,
       ConversionOutcome::Failed,
       "clip\\.flv",
       {},
       {"clip\\.flv", "plain"}},
      // Asks: once before the conversion, then after every silent poll.
      {"stop during the conversion",
       "hang",
       1,
       {},
       3,
       ConversionOutcome::Stopped,
       "clip\\.flv",
       {},
       {"clip\\.flv"}},
      {"stop before the conversion",
       "convert",
       1,
       {},
       0,
       ConversionOutcome::Stopped,
       "abcdefgh\\.flv",
       {},
       {"abcdefgh\\.flv"}},
      {"stop with the converter missing is left to the caller",
       "",
       1,
       {},
       0,
       ConversionOutcome::Finished,
       "clip\\.flv",
       {kMissing},
       {"clip\\.flv"}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    testing::TempFolder programs;
    folder.write(kDownload, kVideo);
    for (const auto& [name, content] : c.users_files) {
      folder.write(name, content);
    }
    const std::string converter = programs.file(*c.converter ? c.converter : "transkit");
    if (std::string(c.converter) == "plain") {
      folder.write("plain", "not a program");
    } else if (*c.converter) {
      ASSERT_EQ(::symlink(FAKE_CONVERTER, converter.c_str()), 0);
    }
    RecordingSink sink;
    int asks = 0;
    std::vector<std::int64_t> progress;
    const ConverterHooks hooks{
        [&] { return asks++ == c.stop_at_ask; },
        [&](std::int64_t percent) { progress.push_back(percent); },
    };
    const ConversionJob job{folder.path(),
                            kDownload,
                            "clip",
                            c.format,
                            34,
                            std::string(c.converter) == "plain" ? folder.file("plain") : converter,
                            {}};

    const UniqueFd download = open_existing_file(folder.file(kDownload));
    const ConversionResult result = run_conversion_step(job, download.get(), hooks, sink);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_THAT(result.filename, MatchesRegex(c.filename));
    EXPECT_EQ(sink.messages, c.messages);
    std::vector<Matcher<std::string>> names;
    for (const char* pattern : c.names) {
      names.push_back(MatchesRegex(pattern));
    }
    EXPECT_THAT(folder.names(), ElementsAreArray(names));
    for (const auto& [name, content] : c.users_files) {
      EXPECT_EQ(folder.read(name), content) << name;
    }
    // Whatever the outcome, the named file holds the video.
    EXPECT_EQ(folder.read(result.filename), kVideo);
  }
}

// Someone who writes in the folder puts a link in the output's place while the
// converter runs: the converter still writes only the file made for it, and the link
// is neither followed, given a final name nor removed.
TEST(ConversionStep, ALinkPlantedAtTheOutputIsNeverFollowedOrRenamed) {
  testing::TempFolder folder;
  testing::TempFolder programs;
  folder.write(kDownload, kVideo);
  folder.write("victim", "the user's file");
  const std::string converter = programs.file("plant");
  ASSERT_EQ(::symlink(FAKE_CONVERTER, converter.c_str()), 0);
  RecordingSink sink;
  const ConverterHooks hooks{[] { return false; }, [](std::int64_t) {}};

  const UniqueFd download = open_existing_file(folder.file(kDownload));
  const ConversionResult result = run_conversion_step(
      {folder.path(), kDownload, "clip", 1, 34, converter, {}}, download.get(), hooks, sink);

  EXPECT_EQ(result.outcome, ConversionOutcome::Failed);
  EXPECT_EQ(result.reason, "could not rename to clip.avi");
  EXPECT_EQ(result.filename, "clip.flv");
  EXPECT_EQ(folder.read("clip.flv"), kVideo);
  EXPECT_EQ(folder.read("victim"), "the user's file");
  EXPECT_THAT(folder.names(), ::testing::UnorderedElementsAre(
                                  "clip.flv", MatchesRegex("[a-z]{8}\\.flv_"), "victim"));
}

// The download's name now leads to a file of someone else's: a link to it, or a second
// name of it. It is neither converted, renamed nor removed.
TEST(ConversionStep, ADownloadThatIsNoLongerTheProgramsOwnFileIsLeftAlone) {
  for (const bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    testing::TempFolder folder;
    testing::TempFolder programs;
    folder.write("victim", "the user's file");
    const std::string download = folder.file(kDownload);
    ASSERT_EQ(symbolic ? ::symlink(folder.file("victim").c_str(), download.c_str())
                       : ::link(folder.file("victim").c_str(), download.c_str()),
              0);
    const std::string converter = programs.file("convert");
    ASSERT_EQ(::symlink(FAKE_CONVERTER, converter.c_str()), 0);
    RecordingSink sink;
    const ConverterHooks hooks{[] { return false; }, [](std::int64_t) {}};

    // The download was the program's own file when it was opened; its name has led
    // elsewhere since.
    const UniqueFd opened(::open(download.c_str(), O_RDONLY | O_CLOEXEC));
    const ConversionResult result = run_conversion_step(
        {folder.path(), kDownload, "clip", 1, 34, converter, {}}, opened.get(), hooks, sink);

    EXPECT_EQ(result.outcome, ConversionOutcome::Failed);
    EXPECT_EQ(result.reason, "the downloaded file is not one this program wrote");
    EXPECT_EQ(result.filename, kDownload);
    EXPECT_THAT(folder.names(), ElementsAreArray({kDownload, "victim"}));
    EXPECT_EQ(folder.read("victim"), "the user's file");
  }
}

}  // namespace
}  // namespace pelmora
