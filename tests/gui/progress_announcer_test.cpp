// What a screen reader hears of the selected row's download: its status as the cells'
// description, said again when the state changes at once and for another tenth of the
// way no sooner than the gap after the last time.
#include "main/progress_announcer.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <array>
#include <chrono>
#include <vector>

#include "main/item_list_model.h"
#include "process_until.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;

TEST(ProgressAnnouncerTest, SaysNewStatesAtOnceAndEachTenthAfterTheGap) {
  struct Case {
    const char* name;
    bool said_before;
    AnnouncedStatus now;
    std::chrono::milliseconds elapsed;
    Announcement expected;
  };
  const AnnouncedStatus last{7, ItemState::kDownloading, false, 3};
  const std::array kCases{
      Case{"nothing said yet", false, last, 10s, Announcement::kNone},
      Case{"another row", true, {8, ItemState::kDownloading, false, 5}, 10s, Announcement::kNone},
      Case{"same tenth", true, last, 10s, Announcement::kNone},
      Case{"next tenth after the gap",
           true,
           {7, ItemState::kDownloading, false, 4},
           5s,
           Announcement::kNow},
      Case{"next tenth within the gap",
           true,
           {7, ItemState::kDownloading, false, 4},
           1s,
           Announcement::kLater},
      Case{"finished within the gap",
           true,
           {7, ItemState::kFinished, false, 10},
           1s,
           Announcement::kNow},
      Case{"a wait to retry begins",
           true,
           {7, ItemState::kDownloading, true, 3},
           1s,
           Announcement::kNow},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<AnnouncedStatus> said =
        c.said_before ? std::optional<AnnouncedStatus>(last) : std::nullopt;
    EXPECT_EQ(announcement_for(said, c.now, c.elapsed, 5s), c.expected);
  }
}

TEST(ProgressAnnouncerTest, TheFocusedCellOfTheSelectedRowAnnouncesItsStatus) {
  ItemListModel model;
  QTableView list;
  list.setModel(&model);
  list.setSelectionBehavior(QAbstractItemView::SelectRows);
  list.show();
  ProgressAnnouncer announcer(list, model, nullptr, 300ms);
  // The descriptions announced, as a screen reader would read them.
  std::vector<QString> announced;
  QObject::connect(&announcer, &ProgressAnnouncer::announced, [&](const QModelIndex& cell) {
    EXPECT_EQ(cell, list.currentIndex());
    announced.push_back(cell.data(Qt::AccessibleDescriptionRole).toString());
  });

  ItemView view;
  view.key = 1;
  view.item.title = "Clip";
  view.item.size = 1000;
  view.item.state = ItemState::kDownloading;
  model.append_item(view, '.');
  list.selectRow(0);
  auto show = [&](std::int64_t percent, ItemState state) {
    view.progress.percent = percent;
    view.item.state = state;
    model.update_item(view, '.');
  };

  show(4, ItemState::kDownloading);
  show(12, ItemState::kDownloading);
  ASSERT_TRUE(testing::process_until([&] { return announced.size() == 1; }, 5000));
  show(15, ItemState::kDownloading);
  show(27, ItemState::kDownloading);
  // Another tenth waits for the gap, and then says the figure of that moment.
  EXPECT_EQ(announced.size(), 1u);
  show(31, ItemState::kDownloading);
  ASSERT_TRUE(testing::process_until([&] { return announced.size() == 2; }, 5000));
  show(100, ItemState::kFinished);
  ASSERT_EQ(announced.size(), 3u);
  EXPECT_EQ(announced[0].toStdString(), "12%");
  EXPECT_EQ(announced[1].toStdString(), "31%");
  EXPECT_EQ(announced[2].toStdString(), "100%");
}

}  // namespace
}  // namespace pelmora
