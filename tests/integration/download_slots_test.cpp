// Downloads waiting for a slot among those that fit in the process's open files.
#include "download/download_slots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stop_token>
#include <thread>

namespace pelmora {
namespace {

TEST(DownloadSlotsTest, ARunWaitsForAFreedSlotOrItsStop) {
  DownloadSlots slots(1);
  ASSERT_TRUE(slots.try_take());
  EXPECT_FALSE(slots.try_take());

  std::stop_source stopped;
  std::atomic<int> taken = -1;
  std::thread waiting([&] { taken = slots.take(stopped.get_token()) ? 1 : 0; });
  stopped.request_stop();
  waiting.join();
  EXPECT_EQ(taken, 0);

  std::thread next([&] { taken = slots.take(std::stop_source().get_token()) ? 1 : 0; });
  slots.give_back();
  next.join();
  EXPECT_EQ(taken, 1);
  EXPECT_FALSE(slots.try_take());
}

}  // namespace
}  // namespace pelmora
