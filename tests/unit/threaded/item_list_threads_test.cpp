#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "list/item_list.h"
#include "list/row_texts.h"

namespace pelmora {
namespace {

constexpr std::uint32_t kRun = 42;

void add_listed(ItemList& items, const std::string& title, std::uint32_t thread_id) {
  items.add_item(34, "https://www.pelmora.com/videos/" + title);
  items.modify_last([&](TItem& item) {
    item.title = title;
    item.state = thread_id == 0 ? ItemState::kReady : ItemState::kDownloading;
    item.thread_id = thread_id;
  });
}

// A download worker keeps writing its progress while the main thread removes the rows
// ahead of its own; the worker's writes land on its element wherever it has moved,
// and stop touching anything once the element itself is removed.
TEST(ItemListThreads, WorkerFollowsItsElementWhileRowsAheadAreRemoved) {
  constexpr int kRowsAhead = 200;
  ItemList items;
  for (int i = 0; i < kRowsAhead; ++i) {
    add_listed(items, "ahead" + std::to_string(i), 0);
  }
  add_listed(items, "worker", kRun);
  add_listed(items, "behind", 0);

  std::atomic<bool> element_gone{false};
  std::atomic<int> writes_after_removal{0};
  std::thread worker([&] {
    for (int step = 0;; ++step) {
      const bool gone = element_gone.load();
      const bool found = items.modify_by_thread(kRun, [step](TItem& item, ItemProgress& progress) {
        item.filenamet = "tmp" + std::to_string(step);
        progress.percent = step % 100;
      });
      if (gone) {
        if (found) {
          ++writes_after_removal;
        }
        return;
      }
    }
  });

  // The removals start once the worker has written, so its element surely carries a
  // write when the rows ahead are gone, however late the worker was scheduled.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (items.entry_at(kRowsAhead)->item.filenamet.empty() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  for (int i = 0; i < kRowsAhead; ++i) {
    items.remove_at(0);
    std::this_thread::yield();
  }
  // Checked without leaving the test, so the worker is always stopped and joined.
  EXPECT_EQ(items.find_by_thread(kRun), 0u);
  EXPECT_EQ(items.size(), 2u);
  const auto own = items.entry_at(0);
  EXPECT_TRUE(own && row_texts(*own, '.').caption == "worker" &&
              own->item.filenamet.rfind("tmp", 0) == 0);

  items.remove_at(0);
  element_gone = true;
  worker.join();

  EXPECT_EQ(writes_after_removal.load(), 0);
  ASSERT_EQ(items.size(), 1u);
  const auto behind = items.entry_at(0);
  EXPECT_EQ(row_texts(*behind, '.').caption, "behind");
  EXPECT_EQ(row_texts(*behind, '.').progress, "0%");
  EXPECT_TRUE(behind->item.filenamet.empty());
}

}  // namespace
}  // namespace pelmora
