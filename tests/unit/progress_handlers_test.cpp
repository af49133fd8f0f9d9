/*
 * Tests how on_work_begin and on_work turn a download's work events into ItemProgress, and how
 * row_texts draws the progress and size texts from it. With a known size, the percent comes from
 * the count announced at work begin. With an unknown size, each event moves one step.
 */
#include "download/progress_handlers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "list/row_texts.h"
#include "util/format_helpers.h"

namespace pelmora {
namespace {

// A listed item of this size whose run shows the figures.
ItemView view_of(std::int64_t size, const ItemProgress& progress) {
  ItemView view;
  view.item.title = "clip";
  view.item.size = size;
  view.item.state = ItemState::kDownloading;
  view.progress = progress;
  return view;
}

TEST(ProgressHandlers, KnownSizeShowsRoundedPercentOfTheAnnouncedCount) {
  struct Case {
    std::int64_t announced;
    std::int64_t count;
    const char* progress;  // expected Progress text; the row starts at "0%"
  };
  // 300 of 800 is 37.5, which rounds to 38%, and 1000 of 800 shows 125% with no cap. An announced
  // count of 400 or 500 leaves the row at "0%", while 501 gives "100%".
  constexpr std::array cases{
      Case{800, 100, "12%"}, Case{800, 300, "38%"}, Case{800, 800, "100%"}, Case{800, 1000, "125%"},
      Case{400, 300, "0%"},  Case{500, 500, "0%"},  Case{501, 501, "100%"}, Case{800, 0, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.announced) + " / " + std::to_string(c.count));
    ProgressCounts counts;
    on_work_begin(counts, c.announced);
    ItemProgress progress;
    // The second value is the item's size; the count is the event's figure.
    on_work(counts, 1048576, c.count, progress);
    const RowTexts row = row_texts(view_of(1048576, progress), '.');
    EXPECT_EQ(row.progress, c.progress);
    EXPECT_EQ(row.size, size_text(1048576, '.'));
    // With a known size, the running total stays at 0.
    EXPECT_EQ(counts.total, 0);
  }
}

TEST(ProgressHandlers, LaterWorkBeginReplacesTheAnnouncedCount) {
  ProgressCounts counts;
  on_work_begin(counts, 400);
  ItemProgress progress;
  // After 400 is announced, on_work returns false and shows nothing. A later announcement of 2000
  // replaces it, and 1000 of that gives 50%.
  EXPECT_FALSE(on_work(counts, 2000, 200, progress));
  on_work_begin(counts, 2000);
  EXPECT_TRUE(on_work(counts, 2000, 1000, progress));
  EXPECT_EQ(row_texts(view_of(2000, progress), '.').progress, "50%");
}

TEST(ProgressHandlers, UnknownSizeCountsOneStepPerEventAndWrapsAfterHundred) {
  ProgressCounts counts;
  // With an unknown size, the size text is drawn from each event's count, and before any event it
  // reads "chunked".
  on_work_begin(counts, 100000);  // ignored: the item's size is unknown
  ItemProgress progress;
  EXPECT_EQ(row_texts(view_of(-1, progress), '.').size, "chunked");
  for (int event = 1; event <= 100; ++event) {
    SCOPED_TRACE(event);
    EXPECT_TRUE(on_work(counts, -1, event * 1000, progress));
    const RowTexts row = row_texts(view_of(-1, progress), '.');
    EXPECT_EQ(row.progress, std::to_string(event) + "%");
    EXPECT_EQ(row.size, FmtFileSize(event * 1000, '.'));
  }
  // After event 100 the steps start over, so the 101st event shows 1%. counts.total keeps the last
  // count, 200000.
  on_work(counts, -1, 200000, progress);
  EXPECT_EQ(row_texts(view_of(-1, progress), '.').progress, "1%");
  EXPECT_EQ(counts.total, 200000);
}

// The row is drawn from the state and the figures, whatever a run left in them.
TEST(ProgressHandlers, RowTextsFollowTheStateOverTheFigures) {
  struct Case {
    ItemState state;
    std::int64_t percent;
    const char* progress;
  };
  constexpr std::array cases{
      Case{ItemState::kReady, 0, "0%"},        Case{ItemState::kDownloading, 37, "37%"},
      Case{ItemState::kConverting, 49, "49%"}, Case{ItemState::kFailed, 37, "Failed"},
      Case{ItemState::kFinished, 100, "100%"}, Case{ItemState::kStopped, 0, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    ItemProgress progress;
    progress.percent = c.percent;
    ItemView view = view_of(5000, progress);
    view.item.state = c.state;
    EXPECT_EQ(row_texts(view, '.').progress, c.progress);
  }
}

}  // namespace
}  // namespace pelmora
