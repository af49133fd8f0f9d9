/*
 * Checks raise_open_file_limit. The test lowers the soft RLIMIT_NOFILE limit to at most 256, calls
 * the function, and expects the return value to be the new soft limit, which must equal the hard
 * limit. The original limits are put back at the end.
 */
#include "sys/open_file_limit.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora {
namespace {

TEST(OpenFileLimitTest, TheSoftLimitIsRaisedToTheHardOne) {
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit lowered = before;
  lowered.rlim_cur = std::min<rlim_t>(before.rlim_max, 256);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

  const std::uint64_t raised = raise_open_file_limit();

  rlimit after{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &after), 0);
  EXPECT_EQ(raised, static_cast<std::uint64_t>(after.rlim_cur));
  // When the hard limit is RLIM_INFINITY, only the returned value is compared with the soft limit.
  if (before.rlim_max != RLIM_INFINITY) {
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
  }
  ::setrlimit(RLIMIT_NOFILE, &before);
}

}  // namespace
}  // namespace pelmora
