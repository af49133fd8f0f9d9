#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "util/format_helpers.h"

namespace pelmora {
namespace {

// Download threads draw their temporary names at the same time; every name must be
// a fresh draw from an intact generator.
TEST(RandomStringThreads, ConcurrentCallersGetDistinctNames) {
  constexpr int kThreads = 8;
  constexpr int kCallsPerThread = 100;
  std::vector<std::vector<std::string>> names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&names, t] {
      for (int call = 0; call < kCallsPerThread; ++call) {
        names[static_cast<std::size_t>(t)].push_back(RandomString("22222222"));
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  std::set<std::string> distinct;
  for (const std::vector<std::string>& list : names) {
    for (const std::string& name : list) {
      ASSERT_EQ(name.size(), 8u);
      ASSERT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << name;
      distinct.insert(name);
    }
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kCallsPerThread));
}

}  // namespace
}  // namespace pelmora
