/*
 * Runs a fake converter program, and a path that does not exist, through run_converter. Each run
 * is checked for whether the process started, whether it was stopped, its exit status and the
 * percentages passed to the progress hook. Each case supplies a StopRule that the stop hook
 * consults with the percentages seen so far and the number of earlier asks. Stopping can therefore
 * be timed either by the ask count or by a reported figure.
 */
#include "download/run_converter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace pelmora {
namespace {

using ::testing::ElementsAreArray;

// Decides a stop from the percent figures seen so far and the number of earlier asks.
using StopRule = std::function<bool(const std::vector<std::int64_t>&, int)>;

TEST(RunConverter, ProgressStopAndExit) {
  const std::string recorded = std::string(TEST_DATA_DIR) + "/recorded_conversion.txt";
  const StopRule never = [](const std::vector<std::int64_t>&, int) { return false; };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    StopRule stop;
    bool started;
    bool stopped;
    ExitStatus exit;
    std::vector<std::int64_t> progress;
  };
  const std::array<Case, 5> cases{{
      {"recorded output",
       {FAKE_CONVERTER, "play", recorded},
       never,
       true,
       false,
       {true, 0},
       // The read with time=N/A gives no percentage.
       {24, 49, 100}},
      {"a failing converter", {FAKE_CONVERTER, "exit", "3"}, never, true, false, {true, 3}, {}},
      {"no such program", {"/nonexistent/transkit"}, never, false, false, {false, -1}, {}},
      {"stop while the converter prints nothing",
       {FAKE_CONVERTER, "hang"},
       [](const std::vector<std::int64_t>&, int asks) { return asks == 2; },
       true,
       true,
       {false, 9},
       {0}},
      {"stop while the converter reports",
       {FAKE_CONVERTER, "play", recorded},
       [](const std::vector<std::int64_t>& seen, int) {
         // Stops at the first ask after 24 is reported; the expected figures {24, 0} show a 0
         // still delivered after the stop.
         return !seen.empty() && seen.back() == 24;
       },
       true,
       true,
       {false, 9},
       {24, 0}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int64_t> seen;
    int asks = 0;
    // asks++ hands the rule the count before this ask, so the hang case stops on the third ask,
    // when asks is 2.
    const ConverterHooks hooks{
        [&] { return c.stop(seen, asks++); },
        [&](std::int64_t percent) { seen.push_back(percent); },
    };
    const ConverterRun run = run_converter(c.args, hooks);
    EXPECT_EQ(run.started, c.started);
    EXPECT_EQ(run.stopped, c.stopped);
    EXPECT_EQ(run.exit.exited, c.exit.exited);
    EXPECT_EQ(run.exit.code, c.exit.code);
    EXPECT_THAT(seen, ElementsAreArray(c.progress));
  }
}

}  // namespace
}  // namespace pelmora
