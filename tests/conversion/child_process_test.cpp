#include "sys/child_process.h"

#include <fcntl.h>
#include <signal.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "sys/unique_fd.h"
#include "temp_folder.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;

// Everything the child writes until it ends, or until the deadline passes.
std::string read_all(ChildProcess& child) {
  return child.read_until(std::chrono::steady_clock::now() + 20s);
}

TEST(ChildProcess, PassesArgumentsVerbatimWithAnEmptyEnvironment) {
  // Blanks, quotes and shell syntax reach the program unchanged: no shell runs.
  const std::vector<std::string> args{FAKE_CONVERTER, "report",        "a b",
                                      "\"q\"",        "$(touch x); y", ""};
  ChildProcess child;
  ASSERT_TRUE(child.start(args));
  EXPECT_EQ(read_all(child), "env=0\narg=a b\narg=\"q\"\narg=$(touch x); y\narg=\n");
  EXPECT_TRUE(child.wait().success());
}

TEST(ChildProcess, HandedFilesBecomeDescriptorsThreeAndFourInTheirOrder) {
  testing::TempFolder folder;
  folder.write("a", "first ");
  folder.write("b", "second ");
  // Opened first in a fresh test, these are likely descriptors 3 and 4 already, so
  // handing them crosswise also shows that placing one does not overwrite the other.
  const UniqueFd a(::open(folder.file("a").c_str(), O_RDONLY | O_CLOEXEC));
  const UniqueFd b(::open(folder.file("b").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(a && b);
  const std::array<int, 2> handed{b.get(), a.get()};
  ChildProcess child;
  ASSERT_TRUE(child.start({"/bin/cat", handed_file_path(0), handed_file_path(1)},
                          ChildProcess::Captured::Output, handed));
  EXPECT_EQ(read_all(child), "second first ");
  EXPECT_TRUE(child.wait().success());
}

TEST(ChildProcess, ReportsTheExitStatus) {
  ChildProcess child;
  ASSERT_TRUE(child.start({FAKE_CONVERTER, "exit", "3"}));
  EXPECT_EQ(read_all(child), "");
  const ExitStatus status = child.wait();
  EXPECT_TRUE(status.exited);
  EXPECT_EQ(status.code, 3);
  EXPECT_FALSE(status.success());
}

TEST(ChildProcess, CannotStartWhatIsNotAProgram) {
  testing::TempFolder folder;
  folder.write("plain", "not a program");
  for (const std::string& path : {folder.file("missing"), folder.file("plain")}) {
    SCOPED_TRACE(path);
    ChildProcess child;
    EXPECT_FALSE(child.start({path}));
  }
}

TEST(ChildProcess, ReadGivesUpOnASilentChildThatCanThenBeKilled) {
  ChildProcess child;
  ASSERT_TRUE(child.start({FAKE_CONVERTER, "hang"}));
  std::array<char, 16> buffer{};
  EXPECT_EQ(child.read(buffer, 50ms).state, ChildProcess::ReadState::TimedOut);
  child.kill();
  const ExitStatus status = child.wait();
  EXPECT_FALSE(status.exited);
  EXPECT_EQ(status.code, 9);
}

TEST(ChildProcess, EndsWithTheThreadThatStartedIt) {
  // Killed with its parent, a child started from a worker never runs on as an orphan.
  ChildProcess child;
  std::thread([&child] { EXPECT_TRUE(child.start({FAKE_CONVERTER, "hang"})); }).join();
  std::array<char, 16> buffer{};
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    ended = child.read(buffer, 50ms).state == ChildProcess::ReadState::Ended;
  }
  EXPECT_TRUE(ended);
  if (!ended) {
    child.kill();
  }
  const ExitStatus status = child.wait();
  EXPECT_FALSE(status.exited);
  EXPECT_EQ(status.code, SIGKILL);
}

TEST(ChildProcess, CanCaptureTheStandardOutputInstead) {
  ChildProcess child;
  ASSERT_TRUE(child.start({"/bin/echo", "hello"}, ChildProcess::Captured::Output));
  EXPECT_EQ(read_all(child), "hello\n");
  EXPECT_TRUE(child.wait().success());
}

}  // namespace
}  // namespace pelmora
