#include "download/progress_handlers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "util/format_helpers.h"

namespace pelmora {
namespace {

TEST(ProgressHandlers, KnownSizeShowsRoundedPercentOfTheAnnouncedCount) {
  struct Case {
    std::int64_t announced;
    std::int64_t count;
    const char* progress;  // expected Progress text; the row starts at "0%"
  };
  constexpr std::array cases{
      Case{800, 100, "12%"}, Case{800, 300, "38%"}, Case{800, 800, "100%"}, Case{800, 1000, "125%"},
      Case{400, 300, "0%"},  Case{500, 500, "0%"},  Case{501, 501, "100%"}, Case{800, 0, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.announced) + " / " + std::to_string(c.count));
    ProgressCounts counts;
    on_work_begin(counts, c.announced);
    RowTexts row{"clip", "1.00 Mb", "0%"};
    on_work(counts, 1048576, c.count, row);
    EXPECT_EQ(row.progress, c.progress);
    EXPECT_EQ(row.size, "1.00 Mb");
    EXPECT_EQ(counts.total, 0);
  }
}

TEST(ProgressHandlers, LaterWorkBeginReplacesTheAnnouncedCount) {
  ProgressCounts counts;
  on_work_begin(counts, 400);
  RowTexts row{"clip", "chunked", "0%"};
  EXPECT_FALSE(on_work(counts, 2000, 200, row));
  on_work_begin(counts, 2000);
  EXPECT_TRUE(on_work(counts, 2000, 1000, row));
  EXPECT_EQ(row.progress, "50%");
}

TEST(ProgressHandlers, UnknownSizeCountsOneStepPerEventAndWrapsAfterHundred) {
  ProgressCounts counts;
  on_work_begin(counts, 100000);  // ignored: the item's size is unknown
  RowTexts row{"clip", "chunked", "0%"};
  for (int event = 1; event <= 100; ++event) {
    SCOPED_TRACE(event);
    EXPECT_TRUE(on_work(counts, -1, event * 1000, row));
    EXPECT_EQ(row.progress, std::to_string(event) + "%");
    EXPECT_EQ(row.size, FmtFileSize(event * 1000));
  }
  on_work(counts, -1, 200000, row);
  EXPECT_EQ(row.progress, "1%");
  EXPECT_EQ(counts.total, 200000);
}

TEST(ProgressHandlers, UnknownSizeLeavesANonNumberProgressAndSizeAlone) {
  struct Case {
    const char* progress;
  };
  constexpr std::array cases{Case{"Failed"}, Case{""}, Case{"%"}, Case{"12 %"}, Case{"1.5%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    ProgressCounts counts;
    RowTexts row{"clip", "chunked", c.progress};
    EXPECT_FALSE(on_work(counts, -1, 5000, row));
    EXPECT_EQ(row.progress, c.progress);
    EXPECT_EQ(row.size, "chunked");
    EXPECT_EQ(counts.total, 5000);
  }
}

}  // namespace
}  // namespace pelmora
