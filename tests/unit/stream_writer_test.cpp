/*
 * Tests StreamWriter, which takes blocks through add and writes them to a file descriptor, and
 * StreamBudgets, the pool that divides write and receive buffer sizes among the StreamBudget
 * objects alive at once. Each writer is built on a descriptor and on a budget drawn from a pool.
 * add and flush return 0 or an errno value, and the tests flush before the descriptor is closed.
 */
#include "net/stream_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "net/stream_budget.h"
#include "temp_folder.h"

namespace pelmora {
namespace {

// Each byte depends on its absolute position from+i, so a block written at the wrong offset or out
// of order changes the file. For example, position 2 holds 262 % 251 = 11.
std::string pattern(std::size_t size, std::size_t from) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((from + i) * 131 % 251);
  }
  return bytes;
}

// The writer puts every byte where it belongs, whatever the blocks' sizes, the
// buffer's size and the position the file starts at.
TEST(StreamWriterTest, WritesEveryBlockInOrder) {
  struct Case {
    const char* name;
    std::size_t already_there;  // bytes in the file before the stream starts
    std::vector<std::size_t> blocks;
  };
  const std::vector<Case> cases = {
      {"TLS records", 0, std::vector<std::size_t>(100, 16384)},
      {"resumed at an odd position", 4001, std::vector<std::size_t>(70, 16384)},
      {"blocks larger than the buffer", 123, {700000, 5, 600000, 4096, 1}},
      {"small and odd blocks", 0, {1, 4095, 4097, 3, 65536, 8191, 12, 262143, 9, 70000}},
      {"one block", 0, {10}},
      {"nothing", 77, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    const std::string path = folder.file("stream");
    // The prefix is written through this same descriptor, so the stream's bytes must follow it at
    // offset already_there.
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::string expected = pattern(c.already_there, 0);
    ASSERT_EQ(::write(fd, expected.data(), expected.size()), static_cast<ssize_t>(expected.size()));
    {
      StreamBudgets pool;
      const StreamBudget budget(pool);
      StreamWriter writer(fd, budget);
      for (const std::size_t size : c.blocks) {
        const std::string block = pattern(size, expected.size());
        ASSERT_EQ(writer.add(block.data(), block.size()), 0);
        expected += block;
      }
      ASSERT_EQ(writer.flush(), 0);
    }
    ::close(fd);
    EXPECT_TRUE(testing::read_file(path) == expected);
  }
}

TEST(StreamWriterTest, ReportsAFailedWrite) {
  // Writes to /dev/full fail with ENOSPC. The loop stops at the first nonzero result, and flush is
  // called only if none of the adds reported an error, since blocks may still be held unwritten.
  const int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  StreamBudgets pool;
  const StreamBudget budget(pool);
  StreamWriter writer(fd, budget);
  const std::string block(16384, 'x');
  int error = 0;
  for (int i = 0; i < 64 && error == 0; ++i) {
    error = writer.add(block.data(), block.size());
  }
  if (error == 0) {
    error = writer.flush();
  }
  ::close(fd);
  EXPECT_EQ(error, ENOSPC);
}

// Running streams together keep to the budget, down to each one's smallest buffer.
TEST(StreamBudgetTest, SharesShrinkWithTheRunningStreams) {
  // Streams are added until count are alive. Each share times count must stay within the whole
  // budget unless the per-stream minimum times count is larger, and no share may fall below that
  // minimum.
  StreamBudgets pool;
  std::vector<std::unique_ptr<StreamBudget>> streams;
  for (const int count : {1, 2, 4, 8, 16, 32, 64}) {
    while (static_cast<int>(streams.size()) < count) {
      streams.push_back(std::make_unique<StreamBudget>(pool));
    }
    SCOPED_TRACE(count);
    ASSERT_EQ(pool.running(), count);
    const std::size_t write = streams.front()->write_bytes();
    const std::size_t receive = streams.front()->receive_bytes();
    EXPECT_LE(write * count,
              std::max(StreamBudget::kWriteBudget, StreamBudget::kMinWriteBytes * count));
    EXPECT_LE(receive * count,
              std::max(StreamBudget::kReceiveBudget, StreamBudget::kMinReceiveBytes * count));
    EXPECT_GE(write, StreamBudget::kMinWriteBytes);
    EXPECT_GE(receive, StreamBudget::kMinReceiveBytes);
  }
  // Destroying all but one stream returns its share to the pool, so the one left is back at the
  // largest sizes.
  streams.resize(1);
  EXPECT_EQ(streams.front()->write_bytes(), StreamBudget::kMaxWriteBytes);
  EXPECT_EQ(streams.front()->receive_bytes(), StreamBudget::kMaxReceiveBytes);
}

}  // namespace
}  // namespace pelmora
