// pelmora-dl as the user runs it, against the local test site.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/progress_display.h"
#include "sample_page.h"
#include "temp_folder.h"
#include "test_site.h"
#include "util/format_helpers.h"

extern char** environ;

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::Reply;
using testing::TestSite;
using Clock = std::chrono::steady_clock;

constexpr auto kDeadline = std::chrono::seconds(60);

std::vector<std::string> lines_of(const std::string& text) {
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
  ProgramRun(const std::vector<std::string>& args, const fs::path& folder)
      : out_(folder / "stdout.txt"), err_(folder / "stderr.txt") {
    std::vector<std::string> full{PELMORA_DL_PATH};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : full) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }

  // The exit status, or -1 when the program did not end before the deadline.
  int wait() {
    const auto deadline = Clock::now() + kDeadline;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void interrupt() { kill(pid_, SIGINT); }
  std::string out() const { return read_file(out_); }
  std::string err() const { return read_file(err_); }

 private:
  fs::path out_;
  fs::path err_;
  pid_t pid_ = -1;
};

class PelmoraDlTest : public ::testing::Test {
 protected:
  PelmoraDlTest() {
    folder_ = fs::temp_directory_path() / ("pelmora_dl_" + RandomString("22222222"));
    fs::create_directories(folder_ / "videos");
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

  TestSite site_;
  fs::path folder_;
};

TEST_F(PelmoraDlTest, BadUsageEndsWithStatusTwoAndAShortUsage) {
  struct Case {
    std::vector<std::string> args;
    int status;
    bool usage_on_stderr;
  };
  const std::array cases{
      Case{{}, 2, true},
      Case{{"-f", "11", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--format", "x", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--bogus", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", "nohost", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", ":3128", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", " :3128", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", "host:", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", "host:abc", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", "host:0", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", "host:65536", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", "host:-80", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--proxy", "host:80x", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--help"}, 0, false},
      Case{{"--version"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    ProgramRun run(c.args, folder_);
    EXPECT_EQ(run.wait(), c.status);
    if (c.usage_on_stderr) {
      EXPECT_NE(run.err().find("Usage: pelmora-dl [OPTIONS] URL..."), std::string::npos)
          << run.err();
      EXPECT_EQ(run.out(), "");
    } else {
      EXPECT_NE(run.out().find("pelmora-dl"), std::string::npos);
    }
  }
  // Nothing was fetched, directly or otherwise.
  EXPECT_TRUE(site_.requests_for("/videos/a").empty());
}

TEST_F(PelmoraDlTest, DownloadsSeveralPagesAtOnceAndPrintsEachFinalPath) {
  const std::string first = page("one", "First clip", video(300000));
  const std::string second = page("two", "Second: clip?", video(500000));
  ProgramRun run({"-o", videos(), first, "  " + second + " "}, folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  const std::vector<std::string> paths = lines_of(run.out());
  ASSERT_EQ(paths.size(), 2u) << run.out();
  std::vector<std::string> expected{videos() + "/First clip.flv", videos() + "/Second clip.flv"};
  std::vector<std::string> sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_TRUE(read_file(expected[0]) == TestSite::generated_body(300000));
  EXPECT_TRUE(read_file(expected[1]) == TestSite::generated_body(500000));
  // Not a terminal: plain progress lines, the last of each saying it is done.
  EXPECT_NE(run.err().find("done"), std::string::npos) << run.err();
  // Both streams were requested with the program's user agent and the site's Referer.
  for (const char* stream : {"/streams/one.flv", "/streams/two.flv"}) {
    const auto requests = gets_of(stream);
    ASSERT_EQ(requests.size(), 1u) << stream;
    EXPECT_EQ(requests[0].referer, "https://pelmora.com/");
    EXPECT_EQ(requests[0].user_agent, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
  }
}

TEST_F(PelmoraDlTest, RefusedAndFailedAddressesEndWithStatusOne) {
  Reply missing;
  missing.status = 404;
  const std::string good = page("good", "Good clip", video(1000));
  const std::string bad = page("bad", "Bad clip", missing);
  ProgramRun run({"-q", "-o", videos(), good, "https://example.com/watch?v=1", good, bad}, folder_);
  EXPECT_EQ(run.wait(), 1);
  EXPECT_EQ(run.out(), videos() + "/Good clip.flv\n");
  const std::string err = run.err();
  std::size_t refusals = 0;
  for (std::size_t at = err.find("No video to download or link already in list");
       at != std::string::npos;
       at = err.find("No video to download or link already in list", at + 1)) {
    ++refusals;
  }
  EXPECT_EQ(refusals, 2u) << err;  // the unknown site and the duplicate
  EXPECT_FALSE(fs::exists(videos() + "/Bad clip.flv"));
}

TEST_F(PelmoraDlTest, InterruptStopsEveryDownloadAndEndsWithStatusOne) {
  Reply stall = video(1 << 20);
  stall.stall = true;
  const std::string url = page("stall", "Stalled clip", stall);
  ProgramRun run({"-o", videos(), url}, folder_);
  wait_for_get("/streams/stall.flv");
  run.interrupt();
  EXPECT_EQ(run.wait(), 1);
  EXPECT_EQ(run.out(), "");
  EXPECT_FALSE(fs::exists(videos() + "/Stalled clip.flv"));
  EXPECT_NE(run.err().find("stopped"), std::string::npos) << run.err();
}

TEST_F(PelmoraDlTest, InterruptDuringThePageRequestEndsWithStatusOne) {
  const std::string url = page("slow", "Slow page", video(1024));
  // The same page again, answered only after the interrupt.
  testing::SamplePage sample;
  sample.streams = {{"480p", site_.https_url("cdn.pelmora.com", "/streams/slow.flv")}};
  Reply slow = testing::html(testing::make_pelmora_page(sample));
  slow.delay = std::chrono::seconds(2);
  site_.on("/videos/slow", slow);
  ProgramRun run({"-o", videos(), url}, folder_);
  wait_for_get("/videos/slow");
  run.interrupt();
  EXPECT_EQ(run.wait(), 1);
  EXPECT_EQ(run.out(), "");
  EXPECT_TRUE(gets_of("/streams/slow.flv").empty());
}

// The container that ffprobe finds in a file.
std::string container_of(const std::string& path, const fs::path& scratch) {
  const fs::path answer = scratch / "probe.txt";
  const std::string command =
      "/usr/bin/ffprobe -v error -show_entries format=format_name -of "
      "default=noprint_wrappers=1:nokey=1 '" +
      path + "' > '" + answer.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::string text = read_file(answer);
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

TEST_F(PelmoraDlTest, ConvertsThroughTheConverterBesideTheProgram) {
  const fs::path clip = folder_ / "clip.flv";
  const std::string make_clip =
      "/usr/bin/ffmpeg -nostdin -v error -f lavfi -i testsrc=duration=1:size=160x120:rate=10 "
      "-f lavfi -i sine=duration=1 -c:v flv1 -c:a libmp3lame -y '" +
      clip.string() + "'";
  ASSERT_EQ(std::system(make_clip.c_str()), 0);
  Reply stream;
  stream.content_type = "video/x-flv";
  stream.body = read_file(clip);
  struct Case {
    const char* format;
    const char* extension;
    const char* container;
  };
  constexpr std::array cases{
      Case{"1", ".avi", "avi"},
      Case{"9", ".mp3", "mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string name = std::string("format") + c.format;
    const std::string url = page(name, "Clip " + name, stream);
    ProgramRun run({"-q", "-f", c.format, "-o", videos(), url}, folder_);
    ASSERT_EQ(run.wait(), 0) << run.err();
    const std::string converted = videos() + "/Clip " + name + c.extension;
    EXPECT_EQ(run.out(), converted + "\n");
    EXPECT_EQ(container_of(converted, folder_), c.container);
    // The download stays beside the converted file.
    EXPECT_TRUE(read_file(videos() + "/Clip " + name + ".flv") == stream.body);
  }
}

TEST(ProgressLineTest, ShowsPercentAmountSpeedAndTimeLeft) {
  DownloadView view;
  view.title = "clip";
  view.state = DownloadView::State::kRunning;
  view.received = 1048576;
  view.total = 4 * 1048576;
  view.speed = 524288;
  view.seconds_left = 6;
  view.progress = "25%";
  const std::string line = progress_line(view, 6);
  EXPECT_EQ(line.rfind("clip   [#####---------------]   25%", 0), 0u) << line;
  EXPECT_NE(line.find(FmtFileSize(1048576)), std::string::npos) << line;
  EXPECT_NE(line.find(FmtFileSize(524288) + "/s"), std::string::npos) << line;
  EXPECT_NE(line.find("00:06 left"), std::string::npos) << line;

  // Before a speed is known the line claims none, and an ended download says how.
  view.speed.reset();
  view.seconds_left.reset();
  const std::string early = progress_line(view, 6);
  EXPECT_EQ(early.find("/s"), std::string::npos) << early;
  EXPECT_EQ(early.find("left"), std::string::npos) << early;
  view.state = DownloadView::State::kFailed;
  EXPECT_NE(progress_line(view, 6).find("failed"), std::string::npos);
}

}  // namespace
}  // namespace pelmora
