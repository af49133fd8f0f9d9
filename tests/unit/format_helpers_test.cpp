/*
 * Tests the formatting helpers. SecToTime and TimeToSec convert between seconds and clock text,
 * and FmtFileSize prints a size with a given decimal separator. RandomString fills a pattern with
 * random characters chosen by digit. DecimalSeparator only supplies the character that the helpers
 * take as an argument.
 */
#include "util/format_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "util/decimal_separator.h"

namespace pelmora {
namespace {

TEST(SecToTime, WritesHoursMinutesSecondsWithTwoDigitsAtLeast) {
  struct Case {
    std::int32_t sec;
    const char* text;
  };
  // Each part has at least two digits and no upper cap, so 360000 seconds gives 100 hours. A
  // negative input signs every nonzero part: -3725 is -1 hour, -2 minutes and -5 seconds.
  constexpr std::array cases{
      Case{3725, "01:02:05"},     Case{59, "00:00:59"},
      Case{0, "00:00:00"},        Case{86399, "23:59:59"},
      Case{3600, "01:00:00"},     Case{359999, "99:59:59"},
      Case{360000, "100:00:00"},  Case{-5, "00:00:-05"},
      Case{-3725, "-01:-02:-05"}, Case{std::numeric_limits<std::int32_t>::max(), "596523:14:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sec);
    EXPECT_EQ(SecToTime(c.sec), c.text);
  }
}

struct TimeCase {
  const char* text;
  double seconds;
};

TEST(TimeToSec, ReadsClockTimesWithColons) {
  // Fewer parts are read from the hours down. "00:05" is 0 hours and 5 minutes, 300, and "5" is
  // five hours, 18000. Blank text gives 0, and surrounding whitespace is ignored.
  constexpr std::array cases{
      TimeCase{"00:01:23", 83},    TimeCase{"01:00:00", 3600},
      TimeCase{"1:2:3", 3723},     TimeCase{"00:05", 300},
      TimeCase{"5", 18000},        TimeCase{"", 0},
      TimeCase{"   ", 0},          TimeCase{" \t00:00:41\r\n", 41},
      TimeCase{"23:59:59", 86399},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(TimeToSec(c.text, '.'), c.seconds);
  }
}

TEST(TimeToSec, ReadsTheFractionAsWholeMillisecondsWithTheCommaSeparator) {
  // Digits after the separator count as whole milliseconds, not as a decimal fraction: ".50" is 50
  // ms, giving 10.05, and ".5" is 5 ms, giving 10.005.
  constexpr std::array cases{
      TimeCase{"00:00:10.50", 10.05}, TimeCase{"00:00:10.5", 10.005},
      TimeCase{"00:00:10,50", 10.05}, TimeCase{"00:01:23.999", 83.999},
      TimeCase{"00:00:41", 41},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(TimeToSec(c.text, ','), c.seconds);
  }
}

// Full stops become commas before the text is read, so with the full stop as the
// separator a fraction is not part of a time.
TEST(TimeToSec, RejectsAFractionWithTheFullStopSeparator) {
  EXPECT_THROW(TimeToSec("00:00:10.50", '.'), std::invalid_argument);
  EXPECT_THROW(TimeToSec("00:00:10,50", '.'), std::invalid_argument);
}

TEST(TimeToSec, RejectsTextThatIsNotATime) {
  // Both separators must refuse these. Hours go only up to 23, minutes and seconds up to 59, and a
  // fraction has at most three digits. Signs, stray characters, four parts, an empty part, an
  // overlong number and a fraction on a two-part time all throw.
  constexpr std::array texts{
      "25:00:00", "24:00:00", "00:60:00", "00:00:60", "00:00:10.1000", "abc",     "10:",
      "1:2:3:4",  "-1",       "1 :2",     "00:00:4x", "12345678901",   "00:05.5", "N/A",
  };
  for (const char separator : {'.', ','}) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(text) + " with separator " + separator);
      EXPECT_THROW(TimeToSec(text, separator), std::invalid_argument);
    }
  }
}

struct SizeCase {
  std::int64_t size;
  const char* text;
};

TEST(FmtFileSize, ChoosesBytesKilobytesOrMegabytes) {
  // Below 1024 a size is shown in bytes. Up to 999999 it is divided by 1024 and rounded, so 1536
  // gives 2 Kb and 1535 gives 1 Kb. From 1000000 it is divided by a million with two decimals:
  // 15725000 gives 15.73 but 15724999 gives 15.72. Negative sizes stay in bytes.
  constexpr std::array cases{
      SizeCase{0, "0 b"},
      SizeCase{1023, "1023 b"},
      SizeCase{1024, "1 Kb"},
      SizeCase{1536, "2 Kb"},
      SizeCase{1535, "1 Kb"},
      SizeCase{999999, "977 Kb"},
      SizeCase{1000000, "1.00 Mb"},
      SizeCase{15728640, "15.73 Mb"},
      SizeCase{15725000, "15.73 Mb"},
      SizeCase{15724999, "15.72 Mb"},
      SizeCase{-1, "-1 b"},
      SizeCase{std::numeric_limits<std::int64_t>::min(), "-9223372036854775808 b"},
      SizeCase{std::numeric_limits<std::int64_t>::max(), "9223372036854.78 Mb"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(FmtFileSize(c.size, '.'), c.text);
  }
}

TEST(FmtFileSize, UsesTheDecimalSeparatorInForce) {
  DecimalSeparator separator(',');
  EXPECT_EQ(FmtFileSize(15728640, separator.get()), "15,73 Mb");
  // use_point switches the separator to a full stop; FmtFileSize just uses whatever character it
  // is handed.
  separator.use_point();
  EXPECT_EQ(separator.get(), '.');
  EXPECT_EQ(FmtFileSize(15728640, separator.get()), "15.73 Mb");
}

TEST(RandomString, DrawsEachCharacterFromThePoolOfItsDigit) {
  const std::string digits = "0123456789";
  const std::string lower = "abcdefghijklmnopqrstuvwxyz";
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  struct Case {
    char pattern;
    std::string pool;
  };
  // Digits 1 to 7 pick pools like bits: 1 uppercase, 2 lowercase, 4 digits, and sums combine them.
  // So 6 is digits plus lowercase, while 8 and 9 both give all 62 characters.
  const std::array cases{
      Case{'1', upper},
      Case{'2', lower},
      Case{'3', lower + upper},
      Case{'4', digits},
      Case{'5', digits + upper},
      Case{'6', digits + lower},
      Case{'7', digits + lower + upper},
      Case{'8', digits + lower + upper},
      Case{'9', digits + lower + upper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const std::string pattern(10, c.pattern);
    // Collecting every character seen checks the pool exactly: nothing outside it appears and
    // nothing in it is missed.
    std::set<char> seen;
    // 3000 draws leave a given character of a 62-character pool out with a
    // probability of about 1e-21.
    for (int call = 0; call < 300; ++call) {
      const std::string result = RandomString(pattern);
      ASSERT_EQ(result.size(), pattern.size());
      seen.insert(result.begin(), result.end());
    }
    EXPECT_EQ(seen, std::set<char>(c.pool.begin(), c.pool.end()));
  }
}

TEST(RandomString, FollowsThePatternPositionByPosition) {
  EXPECT_EQ(RandomString(""), "");
  for (int call = 0; call < 100; ++call) {
    const std::string result = RandomString("123");
    ASSERT_EQ(result.size(), 3u);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(result[0]))) << result;
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(result[1]))) << result;
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(result[2]))) << result;
  }
}

TEST(RandomString, KeepsCharactersThatSelectNoPool) {
  // '0' and any character that is not a digit from 1 to 9 are copied as they stand.
  const std::string result = RandomString("0_4x.");
  ASSERT_EQ(result.size(), 5u);
  EXPECT_EQ(result[0], '0');
  EXPECT_EQ(result[1], '_');
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(result[2])));
  EXPECT_EQ(result.substr(3), "x.");
}

// Calls that follow each other at once still give different names: the generator is
// seeded once, not from the clock at every call.
TEST(RandomString, BackToBackCallsGiveDifferentNames) {
  std::set<std::string> names;
  for (int call = 0; call < 1000; ++call) {
    // Each name is eight lowercase letters; any repeat would leave the set smaller than 1000.
    names.insert(RandomString("22222222"));
  }
  EXPECT_EQ(names.size(), 1000u);
}

}  // namespace
}  // namespace pelmora
