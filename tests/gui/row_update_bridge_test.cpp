/*
 * Checks how the bridge carries changes from the item list into the table model. The fixture makes
 * the bridge the list's events receiver. Items then change, some on a worker thread, and each test
 * either waits in the event loop or calls flush so pending changes land in the model. The tests
 * cover bursts of progress merging into a few model changes, pending texts of a removed row being
 * dropped, the model's columns and flags, and a wait to retry shown in tooltip, description and
 * info form.
 */
#include "main/row_update_bridge.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <string>
#include <thread>

#include "list/item_list.h"
#include "main/info_form.h"
#include "main/item_list_model.h"
#include "process_until.h"
#include "util/format_helpers.h"

namespace pelmora {
namespace {

QString text_at(const ItemListModel& model, int row, int column) {
  return model.data(model.index(row, column)).toString();
}

class RowUpdateBridgeTest : public ::testing::Test {
 protected:
  RowUpdateBridgeTest() { items.set_events(&bridge); }
  // The bridge member is destroyed before items, so the list must let go of it first.
  ~RowUpdateBridgeTest() override { items.set_events(nullptr); }

  // Adds a listed item of unknown size, started under this run id.
  void add_listed_item(const std::string& title, std::uint32_t run_id) {
    items.add_item(34, "https://www.pelmora.com/videos/" + title);
    items.modify_last([&](TItem& item) {
      item.title = title;
      // Size -1 makes the Size column show the bytes received, so the first test expects
      // FmtFileSize(5000).
      item.size = -1;
      // modify_by_thread finds the item by this id.
      item.thread_id = run_id;
      item.state = ItemState::kDownloading;
    });
  }

  ItemList items;
  ItemListModel model;
  // Fatal mode ends the test at the first inconsistency in the model's signals or indexes.
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
  RowUpdateBridge bridge{model, [] { return '.'; }};
};

TEST_F(RowUpdateBridgeTest, ThousandsOfProgressEventsReachTheModelAsAHandfulOfChanges) {
  add_listed_item("first", 7);
  add_listed_item("second", 8);
  ASSERT_TRUE(testing::process_until([&] { return model.rowCount() == 2; }, 5000));
  QSignalSpy changes(&model, &ItemListModel::dataChanged);
  QSignalSpy states(&bridge, &RowUpdateBridge::states_changed);
  QSignalSpy ends(&bridge, &RowUpdateBridge::ended);

  constexpr int kEvents = 5000;
  // Five thousand progress updates and one finish arrive from another thread; join makes sure
  // every event is queued before the wait.
  std::thread worker([this] {
    for (int i = 1; i <= kEvents; ++i) {
      items.modify_by_thread(7, [i](TItem&, ItemProgress& progress) {
        progress.received = i;
        // Integer percent: i = 2500 gives 2500 * 100 / 5000 = 50.
        progress.percent = i * 100 / kEvents;
      });
    }
    items.modify_by_thread(7, [](TItem& item, ItemProgress& progress) {
      item.state = ItemState::kFinished;
      progress.percent = 100;
    });
  });
  worker.join();

  ASSERT_TRUE(testing::process_until([&] { return ends.count() > 0; }, 5000));
  // 5001 updates of one row may arrive as at most three dataChanged signals.
  EXPECT_LE(changes.count(), 3);
  // Only the finish changes a state, so one states_changed is expected.
  EXPECT_EQ(states.count(), 1);
  EXPECT_EQ(text_at(model, 0, ItemListModel::kSize).toStdString(), FmtFileSize(5000, '.'));
  EXPECT_EQ(text_at(model, 0, ItemListModel::kProgress), "100%");
  EXPECT_EQ(text_at(model, 0, ItemListModel::kVideo), "first");
  // The second row never changed and keeps its first text.
  EXPECT_EQ(text_at(model, 1, ItemListModel::kProgress), "0%");
}

TEST_F(RowUpdateBridgeTest, TextsOfARemovedRowAreDroppedAndOtherRowsKeepTheirs) {
  add_listed_item("first", 7);
  add_listed_item("second", 8);
  add_listed_item("third", 9);
  // The flush puts all three rows in the model, so the updates below stay pending until the next
  // flush.
  bridge.flush();
  items.modify_by_thread(8, [](TItem&, ItemProgress& progress) { progress.percent = 40; });
  items.modify_by_thread(9, [](TItem&, ItemProgress& progress) { progress.percent = 60; });
  items.modify_by_thread(7, [](TItem&, ItemProgress& progress) { progress.percent = 20; });
  // The first row goes before the pending texts are shown.
  items.remove_at(0);

  bridge.flush();
  // After the flush, row 0 holds the second item with its own 40%, so no pending text shifted onto
  // a neighbouring row.
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(text_at(model, 0, ItemListModel::kVideo), "second");
  EXPECT_EQ(text_at(model, 0, ItemListModel::kProgress), "40%");
  EXPECT_EQ(text_at(model, 1, ItemListModel::kProgress), "60%");
}

TEST(ItemListModelTest, ShowsThreeReadOnlyColumnsWithProgressCentred) {
  ItemListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ItemView video{1, {}, {}};
  video.item.title = "A video";
  video.item.size = -1;
  video.item.state = ItemState::kReady;
  ItemView another = video;
  another.key = 2;
  another.item.title = "Another";
  another.item.size = 1000000;
  model.append_item(video, '.');
  model.append_item(another, '.');

  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Video");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Size");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Progress");
  EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignCenter);
  EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
  EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsSelectable));
  // An item of size -1 shows "chunked" as its size.
  EXPECT_EQ(text_at(model, 0, 1), "chunked");

  // remove_item returns the row it took out, and the next item moves up to row 0.
  EXPECT_EQ(model.remove_item(1), 0);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.row_of(2), 0);
  // Updating a key no longer in the model returns false.
  EXPECT_FALSE(model.update_item(video, '.'));
}

TEST_F(RowUpdateBridgeTest, AWaitToRetrySaysWhenWhichTryAndWhyInPlaceOfTheSpeed) {
  add_listed_item("waiting", 7);
  ASSERT_TRUE(testing::process_until([&] { return model.rowCount() == 1; }, 5000));
  const QModelIndex row = model.index(0, ItemListModel::kVideo);
  items.modify_by_thread(7, [](TItem&, ItemProgress& progress) {
    progress.speed = 0.0;
    // These figures appear as "retrying in 8 s (3 of 5): stalled for 30 s", as the line below
    // spells out.
    progress.retry = RetryFigures{8, 3, 5, "stalled for 30 s"};
  });
  ASSERT_TRUE(testing::process_until(
      [&] { return row.data(Qt::ToolTipRole).toString().contains("retrying"); }, 5000));
  const QString line = QStringLiteral("retrying in 8 s (3 of 5): stalled for 30 s");
  QTextDocument tooltip;
  // The tooltip is HTML, so it is compared as plain text.
  tooltip.setHtml(row.data(Qt::ToolTipRole).toString());
  EXPECT_EQ(tooltip.toPlainText().toStdString(), line.toStdString());
  EXPECT_EQ(row.data(Qt::AccessibleDescriptionRole).toString().toStdString(),
            ("0%, " + line).toStdString());

  T_InfoForm info;
  info.show_item(*model.item_at(0), '.');
  EXPECT_EQ(info.Reason2->text().toStdString(), line.toStdString());

  // The next try runs: the row shows its speed again.
  items.modify_by_thread(7, [](TItem&, ItemProgress& progress) {
    progress.speed = 2048.0;
    // Without retry figures the row goes back to showing speed, and the info form's reason is
    // empty.
    progress.retry.reset();
  });
  ASSERT_TRUE(testing::process_until(
      [&] { return row.data(Qt::ToolTipRole).toString().contains("Speed: "); }, 5000));
  info.show_item(*model.item_at(0), '.');
  EXPECT_EQ(info.Reason2->text(), "");
}

}  // namespace
}  // namespace pelmora
