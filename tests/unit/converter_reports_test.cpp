/*
 * Feeds converter output to read_converter_reports in pieces. Each call fills a ConverterProgress
 * with a duration and a position in whole seconds, and converter_percent turns those two into an
 * optional percentage. Each read is parsed on its own, but values found earlier carry into later
 * reads through the shared progress. A readable Duration line also switches the shared
 * DecimalSeparator to a full stop.
 */
#include "download/converter_reports.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "util/decimal_separator.h"

namespace pelmora {
namespace {

// Zero stands for a duration or position that no read has set yet.
constexpr std::uint32_t kUnknown = 0;

TEST(ConverterReports, ReadsAreParsedOnTheirOwnAndValuesCarryOver) {
  struct Case {
    const char* name;
    std::vector<std::string_view> reads;
    std::uint32_t duration;
    std::uint32_t position;
    std::optional<std::uint32_t> percent;
  };
  // Worked case: 00:01:23.45 is kept as 83 seconds and time=00:00:41.72 as 41, and 41 of 83 gives
  // 49 percent. 00:00:02.50 becomes 2, so an exact half goes to the even second. The percent stays
  // empty while either value is unknown, and it can exceed 100.
  const std::array<Case, 11> cases{{
      {"duration then time",
       {"  Duration: 00:01:23.45, start: 0.000000, bitrate: 279 kb/s\n",
        "frame=  1 fps=0.0 q=2.0 size=  12kB time=00:00:41.72 bitrate= 23.1kbits/s\r"},
       83,
       41,
       49},
      {"duration alone shows nothing", {"Duration: 00:01:23.45, start: 0.0"}, 83, kUnknown, {}},
      {"N/A leaves the duration unknown",
       {"Duration: N/A, start: 0.000000\n", "time=00:00:10.00 bitrate"},
       kUnknown,
       10,
       {}},
      {"a readable duration later on",
       {"Duration: N/A, start: 0.0\n", "time=00:00:10.00 ", "Duration: 00:00:20.00, start"},
       20,
       10,
       50},
      {"first time= of a read counts",
       {"Duration: 00:01:40.00, x\n", "time=00:00:10.00 x\rtime=00:00:90.00 x\r"},
       100,
       10,
       10},
      {"beyond the duration is not clamped",
       {"Duration: 00:00:10.00, x\n", "time=00:00:15.00 x"},
       10,
       15,
       150},
      {"halves of the duration go to the even neighbour",
       {"Duration: 00:00:02.50, x", "time=00:00:01.00"},
       2,
       1,
       50},
      {"no comma after the duration", {"Duration: 00:01:23.45"}, kUnknown, kUnknown, {}},
      {"too few parts", {"Duration: 01:23.45, x"}, kUnknown, kUnknown, {}},
      {"a time that is not a time",
       {"Duration: 00:00:50.00, x", "time=N/A speed=N/A"},
       50,
       kUnknown,
       {}},
      {"a report cut at the end of a read",
       {"Duration: 00:00:50.00, x", "time=00:0"},
       50,
       kUnknown,
       {}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh progress and separator for each case, so values never leak from one case into the
    // next.
    ConverterProgress progress;
    DecimalSeparator separator('.');
    for (std::string_view read : c.reads) {
      read_converter_reports(read, progress, separator);
    }
    EXPECT_EQ(progress.duration, c.duration);
    EXPECT_EQ(progress.position, c.position);
    EXPECT_EQ(converter_percent(progress), c.percent);
  }
}

TEST(ConverterReports, ADurationMakesTheDecimalSeparatorAPoint) {
  DecimalSeparator separator(',');
  ConverterProgress progress;
  // A time report alone leaves the comma in place; only the duration line switches it.
  read_converter_reports("time=00:00:01.00", progress, separator);
  EXPECT_EQ(separator.get(), ',');
  read_converter_reports("Duration: 00:00:05.00, start", progress, separator);
  EXPECT_EQ(separator.get(), '.');
}

}  // namespace
}  // namespace pelmora
