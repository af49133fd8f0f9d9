// The speed limits that both front ends accept, the texts they refuse, and how a
// limit reads.
#include "util/byte_rate.h"

#include <gtest/gtest.h>

#include <optional>

namespace pelmora {
namespace {

TEST(ByteRateTest, SuffixesCountInPowersOf1024) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> bytes;
  };
  const Case cases[] = {
      {"0", 0},
      {"0K", 0},
      {"1", 1},
      {"2500", 2500},
      {"500k", 500 * 1024},
      {"500K", 500 * 1024},
      {"1M", 1024 * 1024},
      {"1m", 1024 * 1024},
      {"1.5M", 1536 * 1024},
      {"2G", 2LL * 1024 * 1024 * 1024},
      {"0.5K", 512},
      {"1.", 1},
      {".5k", 512},
      {"1048576", 1024 * 1024},
      {"1024G", 1LL << 40},
      {"1048576G", kLargestByteRate},
      // Refused: no number, a sign, a space, another unit, two dots, an exponent, too
      // large, and a speed above 0 that is less than a byte per second.
      {"", std::nullopt},
      {"K", std::nullopt},
      {".", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 M", std::nullopt},
      {"1T", std::nullopt},
      {"1KB", std::nullopt},
      {"1MiB", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e3", std::nullopt},
      {"1048577G", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"0.5", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_byte_rate(c.text), c.bytes);
  }
}

TEST(ByteRateTest, ReadsInTheLargestUnitItFills) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {1, "1 B/s"},
      {1023, "1023 B/s"},
      {1024, "1 KiB/s"},
      {256 * 1024, "256 KiB/s"},
      {1536 * 1024, "1,5 MiB/s"},
      {1024 * 1024 - 1, "1023,99 KiB/s"},
      {5LL << 30, "5 GiB/s"},
      {kLargestByteRate, "1048576 GiB/s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(byte_rate_text(c.bytes, ','), c.text) << c.bytes;
  }
  EXPECT_EQ(byte_rate_text(1536 * 1024, '.'), "1.5 MiB/s");
}

}  // namespace
}  // namespace pelmora
