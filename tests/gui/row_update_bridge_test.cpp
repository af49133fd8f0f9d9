#include "main/row_update_bridge.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <string>
#include <thread>

#include "list/item_list.h"
#include "main/item_list_model.h"
#include "process_until.h"

namespace pelmora {
namespace {

QString text_at(const ItemListModel& model, int row, int column) {
  return model.data(model.index(row, column)).toString();
}

class RowUpdateBridgeTest : public ::testing::Test {
 protected:
  RowUpdateBridgeTest() { items.set_observer(&bridge); }
  ~RowUpdateBridgeTest() override { items.set_observer(nullptr); }

  // Adds an item with a row, the way the window does, started under this run id.
  void add_listed_item(const std::string& title, std::uint32_t run_id) {
    items.add_item(34, "https://www.pelmora.com/videos/" + title);
    const std::size_t index = items.size() - 1;
    items.modify_at(index, [&](TItem& item) {
      item.title = title;
      item.size = -1;
      item.status = kStatusReady;
      item.thread_id = run_id;
    });
    items.add_row(index);
    const ItemList::Entry entry = *items.entry_at(index);
    model.append_row(entry.key, entry.row);
  }

  ItemList items;
  ItemListModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
  RowUpdateBridge bridge{model};
};

TEST_F(RowUpdateBridgeTest, ThousandsOfProgressEventsReachTheModelAsAHandfulOfChanges) {
  add_listed_item("first", 7);
  add_listed_item("second", 8);
  QCoreApplication::processEvents();
  QSignalSpy changes(&model, &ItemListModel::dataChanged);
  QSignalSpy statuses(&bridge, &RowUpdateBridge::statuses_changed);

  constexpr int kEvents = 5000;
  std::thread worker([this] {
    for (int i = 1; i <= kEvents; ++i) {
      items.modify_by_thread(7, [i](TItem&, RowTexts& row) {
        row.size = std::to_string(i) + " b";
        row.progress = std::to_string(i * 100 / kEvents) + "%";
      });
    }
    items.modify_by_thread(7, [](TItem& item, RowTexts& row) {
      item.status = kStatusFinished;
      row.progress = "100%";
    });
  });
  worker.join();

  ASSERT_TRUE(testing::process_until([&] { return statuses.count() > 0; }, 5000));
  EXPECT_LE(changes.count(), 3);
  EXPECT_EQ(text_at(model, 0, ItemListModel::kSize), "5000 b");
  EXPECT_EQ(text_at(model, 0, ItemListModel::kProgress), "100%");
  EXPECT_EQ(text_at(model, 0, ItemListModel::kVideo), "first");
  EXPECT_EQ(text_at(model, 1, ItemListModel::kProgress), "0%");
}

TEST_F(RowUpdateBridgeTest, TextsOfARemovedRowAreDroppedAndOtherRowsKeepTheirs) {
  add_listed_item("first", 7);
  add_listed_item("second", 8);
  add_listed_item("third", 9);
  items.modify_by_thread(8, [](TItem&, RowTexts& row) { row.progress = "40%"; });
  items.modify_by_thread(9, [](TItem&, RowTexts& row) { row.progress = "60%"; });
  // The first row goes before the pending texts are shown.
  items.remove_at(0);
  model.remove_row_at(0);

  bridge.flush();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(text_at(model, 0, ItemListModel::kVideo), "second");
  EXPECT_EQ(text_at(model, 0, ItemListModel::kProgress), "40%");
  EXPECT_EQ(text_at(model, 1, ItemListModel::kProgress), "60%");
}

TEST(ItemListModelTest, ShowsThreeReadOnlyColumnsWithProgressCentred) {
  ItemListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.append_row(1, {"A video", "chunked", "0%"});
  model.append_row(2, {"Another", "1.00 Mb", "0%"});

  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Video");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Size");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Progress");
  EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignCenter);
  EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
  EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsSelectable));
  EXPECT_EQ(text_at(model, 0, 1), "chunked");

  model.remove_row_at(0);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.row_of(2), 0);
  EXPECT_FALSE(model.set_row_texts(1, {"gone", "", ""}));
}

}  // namespace
}  // namespace pelmora
