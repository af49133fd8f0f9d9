// pelmora-dl run as a program in a test: its outputs in files, its exit status, and
// a fixture with a local Pelmora site and a temporary folder of its own.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "sample_page.h"
#include "temp_folder.h"
#include "test_site.h"
#include "util/format_helpers.h"

extern char** environ;

namespace pelmora::cli_testing {

namespace fs = std::filesystem;
using testing::read_file;
using testing::Reply;
using testing::TestSite;
using Clock = std::chrono::steady_clock;

inline constexpr auto kDeadline = std::chrono::seconds(60);

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// One run of the program with its outputs in files; it inherits the environment
// that points every client at the test site.
class ProgramRun {
 public:
  // stdout_fd, when given, takes the place of the output file; standard input reads
  // the file `input` when one is given. `open_files`, when given, is the most files the
  // program may hold open (its soft and hard limit).
  ProgramRun(const std::vector<std::string>& args, const fs::path& folder, int stdout_fd = -1,
             const fs::path& input = {}, int open_files = 0)
      : out_(folder / "stdout.txt"), err_(folder / "stderr.txt") {
    std::vector<std::string> full{PELMORA_DL_PATH};
    if (open_files > 0) {
      const std::string limit = std::to_string(open_files);
      full.insert(full.begin(), {"/usr/bin/prlimit", "--nofile=" + limit + ":" + limit, "--"});
    }
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : full) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdout_fd >= 0) {
      posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!input.empty()) {
      posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    }
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }

  // The exit status, or -1 when the program did not end before the deadline.
  int wait() {
    const auto deadline = Clock::now() + kDeadline;
    while (!ended()) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }
  // True once the program has ended; wait() then returns its status at once.
  bool ended() {
    int status = 0;
    if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return ended_;
  }
  // Whether the running program has the file at `path` open.
  bool holds_open(const fs::path& path) const {
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
      if (fs::read_symlink(entry.path(), error) == path) {
        return true;
      }
    }
    return false;
  }
  void signal(int number) { kill(pid_, number); }
  std::string out() const { return read_file(out_); }
  std::string err() const { return read_file(err_); }

 private:
  fs::path out_;
  fs::path err_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

class PelmoraDlTest : public ::testing::Test {
 protected:
  PelmoraDlTest() {
    folder_ = fs::temp_directory_path() / ("pelmora_dl_" + RandomString("22222222"));
    fs::create_directories(folder_ / "videos");
    // The records of unfinished downloads go here, not to the user's state folder.
    setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
    // No configuration file of the user's changes what the tests run.
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }
  ~PelmoraDlTest() override { fs::remove_all(folder_); }

  // A Pelmora page at /videos/<name> whose standard stream is /streams/<name>.flv.
  std::string page(const std::string& name, const std::string& title, Reply stream) {
    testing::SamplePage sample;
    sample.title = title;
    sample.streams = {{"480p", site_.https_url("cdn.pelmora.com", "/streams/" + name + ".flv")}};
    site_.on("/videos/" + name, testing::html(testing::make_pelmora_page(sample)));
    site_.on("/streams/" + name + ".flv", stream);
    return site_.https_url("www.pelmora.com", "/videos/" + name);
  }

  static Reply video(std::int64_t size) {
    Reply reply;
    reply.content_type = "video/x-flv";
    reply.generated_size = size;
    return reply;
  }

  // The GET requests of a path (the grabber asks for stream lengths with HEAD).
  std::vector<testing::RecordedRequest> gets_of(const std::string& path) const {
    std::vector<testing::RecordedRequest> gets;
    for (const auto& request : site_.requests_for(path)) {
      if (request.method == "GET") {
        gets.push_back(request);
      }
    }
    return gets;
  }

  // Waits until the site has received a GET of the path, or the deadline has passed.
  void wait_for_get(const std::string& path) const {
    const auto deadline = Clock::now() + kDeadline;
    while (gets_of(path).empty() && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::string videos() const { return (folder_ / "videos").string(); }

  // A real FLV file made by ffmpeg: a test picture of `seconds` at `rate` frames a
  // second, with a tone when asked for.
  std::string make_clip(int seconds, int rate, bool sound) const {
    const fs::path clip = folder_ / "clip.flv";
    const std::string length = std::to_string(seconds);
    const std::string command =
        "/usr/bin/ffmpeg -nostdin -v error -f lavfi -i testsrc=duration=" + length +
        ":size=160x120:rate=" + std::to_string(rate) +
        (sound ? " -f lavfi -i sine=duration=" + length + " -c:a libmp3lame" : " -an") +
        " -c:v flv1 -y '" + clip.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return read_file(clip);
  }

  // Pages served with a real video as their stream.
  static Reply clip_reply(const std::string& body) {
    Reply stream;
    stream.content_type = "video/x-flv";
    stream.body = body;
    return stream;
  }

  TestSite site_;
  fs::path folder_;
};

}  // namespace pelmora::cli_testing
