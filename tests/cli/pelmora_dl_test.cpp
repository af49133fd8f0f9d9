// pelmora-dl as the user runs it, against the local test site.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/progress_display.h"
#include "list/link_recognition.h"
#include "program_run.h"
#include "sample_page.h"
#include "session/download_session.h"
#include "session_stand_ins.h"
#include "small_file_system.h"
#include "sys/open_file_limit.h"
#include "temp_folder.h"
#include "test_site.h"
#include "util/display_text.h"
#include "util/format_helpers.h"

// Runs the command-line downloader as a child process against the local test site, and checks its
// exit statuses, the one final path it prints per finished file on standard output, its messages
// on standard error and the files it leaves in the output folder. Most tests use the PelmoraDlTest
// fixture: page() gives the address of a page whose stream answers with the given Reply,
// ProgramRun starts the program and collects its output, and requests_for and gets_of show what
// the site was asked. render() replays terminal output into rows, and run_on_terminal() runs the
// program on a pseudo-terminal, passing environ through execve. The last two tests call
// progress_line directly, with no process.
extern char** environ;

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::Reply;
using testing::SmallFileSystem;
using testing::TestSite;
using Clock = std::chrono::steady_clock;
using namespace std::string_literals;
using cli_testing::kDeadline;
using cli_testing::lines_of;
using cli_testing::PelmoraDlTest;
using cli_testing::ProgramRun;

// Every malformed command line must end with status 2, the usage line on stderr and nothing on
// stdout. --help and --version end with 0 and name the program on stdout instead.
TEST_F(PelmoraDlTest, BadUsageEndsWithStatusTwoAndAShortUsage) {
  // usage_on_stderr chooses which stream the loop checks: stderr for the usage line, or stdout for
  // the program's name.
  struct Case {
    std::vector<std::string> args;
    int status;
    bool usage_on_stderr;
  };
  // The proxy cases cover a missing port, an empty or blank host, an empty, non-numeric, negative
  // or trailing-garbage port, and ports 0 and 65536 just outside 1..65535. The others cover a zero
  // or wordy stall timeout, negative counts, a parallel count too large for an int, and rates with
  // an unknown unit, a sign, no text or a fraction.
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
      Case{{"--stall-timeout", "0", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--stall-timeout", "soon", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--retries", "-1", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--max-parallel", "-1", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--max-parallel", "two", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--max-parallel", "99999999999", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--limit-rate", "1T", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--limit-rate", "-1M", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--limit-rate", "", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--limit-rate", "0.5", "https://www.pelmora.com/videos/a"}, 2, true},
      Case{{"--help"}, 0, false},
      Case{{"--version"}, 0, false},
  };
  for (const Case& c : cases) {
    // The trace names the first argument. The empty case prints "(none)", because front() on an
    // empty vector must not be called.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    ProgramRun run(c.args, folder_);
    EXPECT_EQ(run.wait(), c.status);
    if (c.usage_on_stderr) {
      EXPECT_NE(run.err().find("Usage: pelmora-dl [OPTIONS] URL..."), std::string::npos)
          << run.err();
      // A rejected command line prints no path at all.
      EXPECT_EQ(run.out(), "");
    } else {
      EXPECT_NE(run.out().find("pelmora-dl"), std::string::npos);
    }
  }
  // A separate --help run checks that the help text documents the two options that the rejected
  // cases exercise.
  ProgramRun help({"--help"}, folder_);
  EXPECT_EQ(help.wait(), 0);
  EXPECT_NE(help.out().find("--max-parallel N"), std::string::npos) << help.out();
  EXPECT_NE(help.out().find("--limit-rate RATE"), std::string::npos) << help.out();
  // Nothing was fetched, directly or otherwise.
  EXPECT_TRUE(site_.requests_for("/videos/a").empty());
}

// The second address is padded with spaces, so the program must trim each address. Its title's
// colon and question mark must not reach the file name: "Second: clip?" is saved as "Second
// clip.flv".
TEST_F(PelmoraDlTest, DownloadsSeveralPagesAtOnceAndPrintsEachFinalPath) {
  const std::string first = page("one", "First clip", video(300000));
  const std::string second = page("two", "Second: clip?", video(500000));
  ProgramRun run({"-o", videos(), first, "  " + second + " "}, folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  const std::vector<std::string> paths = lines_of(run.out());
  ASSERT_EQ(paths.size(), 2u) << run.out();
  // The paths are compared sorted because both downloads run at once, and either may print its
  // path first.
  std::vector<std::string> expected{videos() + "/First clip.flv", videos() + "/Second clip.flv"};
  std::vector<std::string> sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, expected);
  // EXPECT_TRUE on a comparison reports only the expression on failure, so the large bodies are
  // never printed.
  EXPECT_TRUE(read_file(expected[0]) == TestSite::generated_body(300000));
  EXPECT_TRUE(read_file(expected[1]) == TestSite::generated_body(500000));
  // Not a terminal: plain progress lines, the last of each saying it is done.
  EXPECT_NE(run.err().find("done"), std::string::npos) << run.err();
  // Both pages were read as a browser, both streams requested with the download client's
  // agent and the site's Referer.
  for (const char* page_path : {"/videos/one", "/videos/two"}) {
    const auto requests = site_.requests_for(page_path);
    ASSERT_EQ(requests.size(), 1u) << page_path;
    EXPECT_EQ(requests[0].user_agent,
              "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/115.0.0.0 Safari/537.36");
  }
  for (const char* stream : {"/streams/one.flv", "/streams/two.flv"}) {
    const auto requests = gets_of(stream);
    ASSERT_EQ(requests.size(), 1u) << stream;
    EXPECT_EQ(requests[0].referer, "https://pelmora.com/");
    EXPECT_EQ(requests[0].user_agent, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
  }
}

// Three pages share one 1 MiB stream. The site's peak count of open requests on that path
// therefore measures --max-parallel across the whole run.
TEST_F(PelmoraDlTest, MaxParallelAndLimitRateHoldForTheWholeRun) {
  constexpr std::int64_t kSize = 1 << 20;
  std::vector<std::string> args{"-q", "--max-parallel", "2", "--limit-rate", "1M", "-o", videos()};
  // Every page names one stream path, so the site counts their requests together.
  for (const char* name : {"first", "second", "third"}) {
    testing::SamplePage sample;
    sample.title = std::string("Limited ") + name;
    // Every sample page lists a single 480p stream on the CDN host, and all three point at the
    // same path.
    sample.streams = {{"480p", site_.https_url("cdn.pelmora.com", "/streams/shared.flv")}};
    site_.on("/videos/"s + name, testing::html(testing::make_pelmora_page(sample)));
    args.push_back(site_.https_url("www.pelmora.com", "/videos/"s + name));
  }
  site_.on("/streams/shared.flv", video(kSize));
  // Timed from before the program starts, so the measured span includes start-up and the page
  // requests as well as the limited transfer.
  const auto start = Clock::now();
  ProgramRun run(args, folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  // 3 MiB at 1 MiB/s, less the short burst the limit allows at the start.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2500));
  // most_at_once counts the largest number of simultaneous requests the site saw on the path. It
  // must not exceed the --max-parallel value of 2.
  EXPECT_LE(site_.most_at_once("/streams/shared.flv"), 2);
  EXPECT_EQ(lines_of(run.out()).size(), 3u);
  for (const char* name : {"first", "second", "third"}) {
    EXPECT_TRUE(read_file(videos() + "/Limited " + name + ".flv") ==
                TestSite::generated_body(kSize));
  }
}

// The arguments are a good page, an address of an unknown site, the same good page again, and a
// page whose stream answers 404. Only the first download finishes, and any refusal or failure
// turns the run's status into 1.
TEST_F(PelmoraDlTest, RefusedAndFailedAddressesOfDifferentCausesEndWithStatusOne) {
  Reply missing;
  missing.status = 404;
  const std::string good = page("good", "Good clip", video(1000));
  const std::string bad = page("bad", "Bad clip", missing);
  ProgramRun run({"-q", "-o", videos(), good, "https://example.com/watch?v=1", good, bad}, folder_);
  EXPECT_EQ(run.wait(), 1);
  EXPECT_EQ(run.out(), videos() + "/Good clip.flv\n");
  const std::string err = run.err();
  std::size_t refusals = 0;
  // Counts every occurrence by restarting the search one byte past each hit. Two are expected: the
  // unknown site and the repeated link.
  for (std::size_t at = err.find("No video to download or link already in list");
       at != std::string::npos;
       at = err.find("No video to download or link already in list", at + 1)) {
    ++refusals;
  }
  EXPECT_EQ(refusals, 2u) << err;  // the unknown site and the duplicate
  // The core's messages come one to a line, with the program's name.
  EXPECT_NE(err.find("pelmora-dl: No video to download or link already in list\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("pelmora-dl: HTTP 404 Not Found Error3\n"), std::string::npos) << err;
  // rfind with position 0 is a prefix test. No stderr line may begin with the word "Error" on its
  // own, without the program's name before it.
  for (const std::string& line : lines_of(err)) {
    EXPECT_NE(line.rfind("Error", 0), 0u) << err;
  }
  // A failed download leaves nothing under its final name.
  EXPECT_FALSE(fs::exists(videos() + "/Bad clip.flv"));
}

// Each signal arrives while the stream is being held open. The run must end with 128 plus the
// signal number, print no path, leave no final file and say "stopped".
TEST_F(PelmoraDlTest, InterruptOrTheEndOfTheSessionStopsEveryDownloadWithTheSignalsStatus) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    // A stalling 1 MiB reply never completes, so the run is surely still downloading when the
    // signal arrives.
    Reply stall = video(1 << 20);
    stall.stall = true;
    // A name per signal gives each round its own page and stream paths. The request logs of
    // earlier rounds therefore never satisfy wait_for_get.
    const std::string name = "stall" + std::to_string(number);
    const std::string url = page(name, "Stalled clip", stall);
    ProgramRun run({"-o", videos(), url}, folder_);
    // Signalling only after the stream's GET has arrived makes the signal land during the
    // transfer, not during start-up or the page request.
    wait_for_get("/streams/" + name + ".flv");
    run.signal(number);
    EXPECT_EQ(run.wait(), 128 + number);  // 130 for SIGINT, 143 for SIGTERM
    EXPECT_EQ(run.out(), "");
    EXPECT_FALSE(fs::exists(videos() + "/Stalled clip.flv"));
    EXPECT_NE(run.err().find("stopped"), std::string::npos) << run.err();
  }
}

// The page is registered again with a 2 s delay, so SIGINT arrives while the page request is still
// unanswered. The stream must then never be requested.
TEST_F(PelmoraDlTest, InterruptDuringThePageRequestEndsWithStatus130) {
  const std::string url = page("slow", "Slow page", video(1024));
  // The same page again, answered only after the interrupt.
  testing::SamplePage sample;
  // This sample sets no title, only the stream. It replaces the answer that page() registered for
  // /videos/slow.
  sample.streams = {{"480p", site_.https_url("cdn.pelmora.com", "/streams/slow.flv")}};
  Reply slow = testing::html(testing::make_pelmora_page(sample));
  slow.delay = std::chrono::seconds(2);
  site_.on("/videos/slow", slow);
  ProgramRun run({"-o", videos(), url}, folder_);
  wait_for_get("/videos/slow");
  run.signal(SIGINT);
  EXPECT_EQ(run.wait(), 130);
  EXPECT_EQ(run.out(), "");
  EXPECT_TRUE(gets_of("/streams/slow.flv").empty());
}

// Quiet runs with a 1 s stall timeout and no retries. Each failure cause must still print its own
// last line on stderr and end with that case's status: 4 for the stall, 5 for the others.
TEST_F(PelmoraDlTest, EveryUnfinishedDownloadSaysWhyOnStderrAlsoWhenQuiet) {
  Reply forbidden;
  forbidden.status = 403;
  Reply stalls = video(1 << 20);
  stalls.stall_after = 4096;
  Reply empty = video(0);
  struct Case {
    const char* name;
    const char* title;
    Reply stream;
    const char* line;  // what stderr says last
    int status;
  };
  const std::array cases{
      Case{"empty", "Empty clip", empty, "Empty clip: the server sent an empty file", 5},
      Case{"forbidden", "Forbidden clip", forbidden, "Forbidden clip: HTTP 403 Forbidden", 5},
      Case{"page", "Page clip", testing::html("<html>oops</html>"),
           "Page clip: the server sent a web page, not a video", 5},
      Case{"stalls", "Stalled clip", stalls, "Stalled clip: stalled for 1 s", 4},
      Case{"escape", "Esc\x1b[2J clip", forbidden, "Esc clip: HTTP 403 Forbidden", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = page(c.name, c.title, c.stream);
    // --retries 0 makes the first failure final, so each case ends after one GET and promptly.
    ProgramRun run({"-q", "--stall-timeout", "1", "--retries", "0", "-o", videos(), url}, folder_);
    EXPECT_EQ(run.wait(), c.status);
    EXPECT_EQ(run.out(), "");
    // The grab's own message about the stream's length may come first.
    const std::vector<std::string> lines = lines_of(run.err());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.line);
    // Any file left behind must be an unfinished download under an eight-character stem with .flv.
    // A file under the title, such as "Empty clip.flv" with its ten-character stem, fails this.
    for (const auto& file : fs::directory_iterator(videos())) {
      EXPECT_EQ(file.path().extension(), ".flv");
      EXPECT_EQ(file.path().stem().string().size(), 8u) << file.path();
    }
  }
}

// A missing output folder is refused with status 3 and this exact single line, before any request
// reaches the site.
TEST_F(PelmoraDlTest, AFolderThatCannotTakeTheFilesFetchesNothing) {
  const std::string url = page("clip", "Clip", video(1000));
  ProgramRun run({"-o", (folder_ / "missing").string(), url}, folder_);
  EXPECT_EQ(run.wait(), 3);
  EXPECT_EQ(run.out(), "");
  EXPECT_EQ(run.err(), "pelmora-dl: cannot save into " + (folder_ / "missing").string() +
                           ": folder not found\n");
  EXPECT_TRUE(site_.requests().empty());
}

// The first GET is cut off halfway, and the second answer serves the rest. Worked number: kSize is
// 2 MiB, so the resume must ask for "bytes=1048576-" and carry the first answer's ETag in
// If-Range.
TEST_F(PelmoraDlTest, AResetStreamIsResumedAndFinished) {
  constexpr std::int64_t kSize = 2 << 20;
  Reply cut = video(kSize);
  // The ETag is what the resume request sends back in If-Range. Both answers carry the same one,
  // so the site treats the file as unchanged.
  cut.headers = {{"ETag", "\"v1\""}};
  cut.reset_after = kSize / 2;
  Reply rest = video(kSize);
  rest.headers = cut.headers;
  const std::string url = page("cut", "Cut clip", cut);
  // on_sequence answers successive GETs of the path with the listed replies in order: the cut one,
  // then the rest.
  site_.on_sequence("/streams/cut.flv", {cut, rest});
  ProgramRun run({"-q", "-o", videos(), url}, folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  EXPECT_EQ(run.out(), videos() + "/Cut clip.flv\n");
  // A resumed download in a quiet run prints nothing on stderr.
  EXPECT_EQ(run.err(), "");
  EXPECT_TRUE(read_file(videos() + "/Cut clip.flv") == TestSite::generated_body(kSize));
  const auto gets = gets_of("/streams/cut.flv");
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(gets[1].range, "bytes=" + std::to_string(kSize / 2) + "-");
  EXPECT_EQ(gets[1].if_range, "\"v1\"");
}

// The first run is interrupted once exactly half the file, 1048576 bytes, is on disk. A second run
// on the same page must resume from there with Range and If-Range, not start over.
TEST_F(PelmoraDlTest, TheNextRunOnTheSamePageResumesAfterAnInterrupt) {
  constexpr std::int64_t kSize = 2 << 20;
  Reply half = video(kSize);
  half.headers = {{"ETag", "\"v1\""}};
  half.stall_after = kSize / 2;
  Reply rest = video(kSize);
  rest.headers = half.headers;
  const std::string url = page("clip", "Clip", half);
  site_.on_sequence("/streams/clip.flv", {half, rest});

  ProgramRun first({"-q", "-o", videos(), url}, folder_);
  const auto deadline = Clock::now() + kDeadline;
  // Any file in the folder counts, because the unfinished download carries a temporary name, not
  // the title.
  auto half_arrived = [&] {
    for (const auto& file : fs::directory_iterator(videos())) {
      if (fs::file_size(file.path()) == static_cast<std::uintmax_t>(kSize / 2)) {
        return true;
      }
    }
    return false;
  };
  // If the deadline passes first, the signal is sent anyway, and the checks on the second run then
  // fail.
  while (!half_arrived() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  first.signal(SIGINT);
  EXPECT_EQ(first.wait(), 130);
  // A quiet, interrupted run prints exactly one line: the title and "stopped".
  EXPECT_EQ(first.err(), "Clip: stopped\n");

  ProgramRun second({"-q", "-o", videos(), url}, folder_);
  ASSERT_EQ(second.wait(), 0) << second.err();
  EXPECT_EQ(second.out(), videos() + "/Clip.flv\n");
  EXPECT_TRUE(read_file(videos() + "/Clip.flv") == TestSite::generated_body(kSize));
  const auto gets = gets_of("/streams/clip.flv");
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(gets[1].range, "bytes=" + std::to_string(kSize / 2) + "-");
  EXPECT_EQ(gets[1].if_range, "\"v1\"");
  // Nothing is left behind: no temporary file, no record.
  std::vector<std::string> left;
  for (const auto& file : fs::directory_iterator(videos())) {
    left.push_back(file.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"Clip.flv"});
  // The run's resume records are looked for under folder_. Either the folder was never made or it
  // is empty once the download has finished.
  const fs::path records = folder_ / "state/Brevando/Pelmora Video Downloader/partials";
  EXPECT_TRUE(!fs::exists(records) || fs::is_empty(records));
}

// Two runs at once on the same page into the same folder: whichever finishes first,
// and whichever is interrupted, no file changes once a run has reported it finished,
// and every reported file is byte for byte the video.
TEST_F(PelmoraDlTest, TwoRunsOnOnePageNeverChangeAFinishedFile) {
  // slow sends 32 KiB blocks with a 50 ms pause between them. Worked number: 1 MiB is 32 blocks,
  // about 1.6 s, which keeps the first run busy while the second one starts.
  constexpr std::int64_t kSize = 1 << 20;
  const std::string body = TestSite::generated_body(kSize);
  Reply slow = video(kSize);
  slow.headers = {{"ETag", "\"v1\""}};
  slow.block_bytes = 32 * 1024;
  slow.block_pause = std::chrono::milliseconds(50);
  // stalls paces like slow but stops after 512 KiB. quick answers the whole file at once with the
  // same ETag, so a later run can resume against it.
  Reply stalls = slow;
  stalls.stall_after = kSize / 2;
  Reply quick = video(kSize);
  quick.headers = slow.headers;
  enum class Interrupt { kNone, kFirst, kSecond };
  // 130, the status of a run ended by SIGINT.
  constexpr int kInterrupted = 128 + SIGINT;
  struct Case {
    const char* name;
    std::vector<Reply> streams;  // the answers to the GETs in their order
    // The second run starts once it can find the first one's file, and the interrupt
    // comes once it holds that file open, waiting for it.
    Interrupt interrupt;
    int first_status;
    int second_status;
  };
  // The third case lists only one reply, since the interrupted second run is not expected to need
  // a stream of its own. In the last case the first run stalls halfway, and the second run
  // finishes with the quick answer before the first is interrupted.
  const std::vector<Case> cases{
      {"both finish", {slow, slow}, Interrupt::kNone, 0, 0},
      {"the first is interrupted while the second waits",
       {stalls, quick},
       Interrupt::kFirst,
       kInterrupted,
       0},
      {"the second is interrupted while it waits", {slow}, Interrupt::kSecond, 0, kInterrupted},
      {"the second finishes first", {stalls, quick}, Interrupt::kNone, kInterrupted, 0},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per round keeps the files of earlier rounds out of this round's counts.
    const fs::path into = folder_ / ("round" + std::to_string(++round));
    fs::create_directories(into);
    const std::string name = "clip" + std::to_string(round);
    const std::string url = page(name, "Clip", c.streams.front());
    site_.on_sequence("/streams/" + name + ".flv", c.streams);
    const std::string stream = "/streams/" + name + ".flv";

    // Both runs write into the same folder, with the same page and therefore the same title.
    ProgramRun first({"-q", "-o", into.string(), url}, into);
    // The first run's unfinished file, once it holds bytes.
    fs::path partial;
    const auto deadline = Clock::now() + kDeadline;
    // Polls until the first run's unfinished .flv holds bytes, so the second run starts against a
    // file already being written.
    while (partial.empty() && Clock::now() < deadline) {
      for (const auto& file : fs::directory_iterator(into)) {
        if (file.path().extension() == ".flv" && file.file_size() > 0) {
          partial = file.path();
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(partial.empty());
    const fs::path second_outputs = into / "second";
    fs::create_directories(second_outputs);
    ProgramRun second({"-q", "-o", into.string(), url}, second_outputs);
    if (c.interrupt != Interrupt::kNone) {
      // Waits until the second run holds the first run's file open, or has already ended, before
      // the chosen run is signalled.
      while (!second.holds_open(partial) && !second.ended() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      (c.interrupt == Interrupt::kFirst ? first : second).signal(SIGINT);
    }
    // Matched by its name, because this case alone waits for the second run to finish before the
    // first run is interrupted.
    if (std::string(c.name) == "the second finishes first") {
      ASSERT_EQ(second.wait(), 0) << second.err();
      first.signal(SIGINT);
    }

    // Each finished file as it was when its run reported it.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> reported;
    // Only a path's first sighting is stored. A later call therefore never overwrites the snapshot
    // it is compared against.
    auto note_reported = [&](ProgramRun& run) {
      for (const std::string& path : lines_of(run.out())) {
        if (reported.count(path) == 0) {
          reported[path] = {read_file(path), fs::last_write_time(path)};
        }
      }
    };
    // Each run is snapshotted as soon as it ends, while the other may still be running and could
    // yet touch the file.
    while (!(first.ended() && second.ended()) && Clock::now() < deadline) {
      for (ProgramRun* run : {&first, &second}) {
        if (run->ended()) {
          note_reported(*run);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(first.wait(), c.first_status) << first.err();
    EXPECT_EQ(second.wait(), c.second_status) << second.err();
    // A last pass catches runs that ended after the polling loop's deadline.
    note_reported(first);
    note_reported(second);

    // Worked number: "both finish" has two zero statuses, so finished is 2. Since reported is
    // keyed by path, two finished runs must have reported two different files.
    const std::size_t finished = (c.first_status == 0 ? 1u : 0u) + (c.second_status == 0 ? 1u : 0u);
    EXPECT_EQ(reported.size(), finished);
    for (const auto& [path, was] : reported) {
      SCOPED_TRACE(path);
      EXPECT_TRUE(was.first == body);
      EXPECT_TRUE(read_file(path) == body);
      // An unchanged write time means the other run never rewrote the file after it was reported.
      EXPECT_EQ(fs::last_write_time(path), was.second);
    }
    // Besides the finished files, only an interrupted run's unfinished file is left.
    std::size_t unfinished = 0;
    for (const auto& file : fs::directory_iterator(into)) {
      const std::string path = file.path().string();
      if (file.path().extension() == ".flv" && reported.count(path) == 0) {
        ++unfinished;
      }
    }
    // When both runs finish, no unfinished .flv may remain. Otherwise only the interrupted run's
    // one file may remain.
    EXPECT_LE(unfinished, finished == 2 ? 0u : 1u);
    EXPECT_GE(gets_of(stream).size(), 1u);
  }
}

using testing::NoMessages;

// The window's session, with a kept list whose item names the file that pelmora-dl
// is writing: Remove there leaves the file to the run that writes it.
TEST_F(PelmoraDlTest, RemoveInAnotherSessionLeavesTheFileThatARunWrites) {
  // A paced 1 MiB stream keeps the run writing while a session in this process restores and
  // removes an item for the same file.
  constexpr std::int64_t kSize = 1 << 20;
  Reply slow = video(kSize);
  slow.headers = {{"ETag", "\"v1\""}};
  slow.block_bytes = 32 * 1024;
  slow.block_pause = std::chrono::milliseconds(50);
  const std::string url = page("clip", "Clip", slow);
  ProgramRun run({"-q", "-o", videos(), url}, folder_);
  fs::path partial;
  const auto deadline = Clock::now() + kDeadline;
  // Any file with bytes is the run's unfinished download, since the folder starts empty.
  while (partial.empty() && Clock::now() < deadline) {
    for (const auto& file : fs::directory_iterator(videos())) {
      if (file.file_size() > 0) {
        partial = file.path();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(partial.empty());

  DownloadSession::Setup setup;
  // The session uses the default partials folder, the same default place where the program's run
  // keeps its records.
  setup.partials_folder = DownloadSession::default_partials_folder();
  DownloadSession session(setup, std::make_shared<NoMessages>());
  // The item describes a stopped download whose unfinished file is the one the run is writing,
  // marked as kept.
  ItemView kept;
  kept.item.link = url;
  kept.item.title = "Clip";
  kept.item.server = kPelmoraServer;
  kept.item.filename = "Clip";
  kept.item.saveto = videos();
  kept.item.size = kSize;
  kept.item.state = ItemState::kStopped;
  kept.item.filenamet = partial.filename().string();
  kept.item.partial_kept = true;
  // restore gives one key per restored item, so exactly one is expected here.
  const std::vector<ItemKey> keys = session.restore({kept});
  ASSERT_EQ(keys.size(), 1u);
  // The record of the run vouches for the file, so the item takes it as its own.
  ASSERT_TRUE(session.item(keys[0])->item.partial_kept);
  // The removal must happen while the run is still writing, or the test would prove nothing.
  EXPECT_FALSE(run.ended());
  // remove succeeds and the item is gone from the session. Yet the run still finishes with the
  // full body, so the file it was writing stayed in place.
  EXPECT_TRUE(session.remove(keys[0]));
  EXPECT_FALSE(session.item(keys[0]));

  ASSERT_EQ(run.wait(), 0) << run.err();
  EXPECT_EQ(run.out(), videos() + "/Clip.flv\n");
  EXPECT_TRUE(read_file(videos() + "/Clip.flv") == TestSite::generated_body(kSize));
}

// Hundreds of links at once in a process that may hold few files: the downloads
// beyond what fits wait for their turn, and every one finishes byte-exact.
TEST_F(PelmoraDlTest, HundredsOfLinksAtOnceWithFewOpenFilesAllFinish) {
  // 400 pages with 20000-byte streams, each delayed 200 ms, so many downloads are in flight at the
  // same time.
  constexpr int kLinks = 400;
  constexpr std::int64_t kSize = 20000;
  // The test site holds a connection of its own for each of the program's.
  raise_open_file_limit();
  Reply slow = video(kSize);
  slow.delay = std::chrono::milliseconds(200);
  // The links go into a file that is read with -a, one address per line.
  std::string batch;
  for (int i = 0; i < kLinks; ++i) {
    batch += page("clip" + std::to_string(i), "Clip " + std::to_string(i), slow) + "\n";
  }
  const fs::path list = folder_ / "links.txt";
  std::ofstream(list) << batch;

  // The third argument, -1, keeps the usual standard output, where the closed-output test passes a
  // descriptor instead. The last argument, 256, is fewer than the 400 links.
  ProgramRun run({"-q", "-a", list.string(), "-o", videos()}, folder_, -1, {}, 256);
  // Only the first 2000 characters of stderr are shown, since 400 failures could flood the log.
  ASSERT_EQ(run.wait(), 0) << run.err().substr(0, 2000);
  EXPECT_EQ(lines_of(run.out()).size(), static_cast<std::size_t>(kLinks));
  const std::string body = TestSite::generated_body(kSize);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(videos())) {
    ++files;
    EXPECT_EQ(read_file(entry.path()), body) << entry.path();
  }
  // Exactly 400 files, all byte-exact, so no temporary or duplicate file is left over.
  EXPECT_EQ(files, kLinks);
}

// The stream answers 503 with Retry-After 60. SIGINT during that wait must end the run in under 5
// s, long before the minute is up, with no second GET.
TEST_F(PelmoraDlTest, AnInterruptEndsTheWaitBeforeARetryAtOnce) {
  Reply busy;
  busy.status = 503;
  busy.headers = {{"Retry-After", "60"}};
  const std::string url = page("busy", "Busy clip", video(1000));
  site_.on("/streams/busy.flv", busy);
  ProgramRun run({"-q", "-o", videos(), url}, folder_);
  wait_for_get("/streams/busy.flv");
  // The program now waits a minute before it tries again.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto interrupted = Clock::now();
  run.signal(SIGINT);
  EXPECT_EQ(run.wait(), 130);
  EXPECT_LT(Clock::now() - interrupted, std::chrono::seconds(5));
  // The last line says "stopped", so the interrupted wait is reported like an interrupted
  // transfer.
  EXPECT_EQ(lines_of(run.err()).back(), "Busy clip: stopped");
  EXPECT_EQ(gets_of("/streams/busy.flv").size(), 1u);
}

// One 503 without Retry-After, then a good answer. Not quiet and not on a terminal, so stderr
// carries progress lines, and one of them must show "retrying" after the title.
TEST_F(PelmoraDlTest, AWaitBeforeARetrySaysRetryingInItsLine) {
  Reply busy;
  busy.status = 503;
  const std::string url = page("busy", "Busy clip", video(1000));
  site_.on_sequence("/streams/busy.flv", {busy, video(1000)});
  ProgramRun run({"-o", videos(), url}, folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  const std::vector<std::string> lines = lines_of(run.err());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("Busy clip ", 0) == 0 && line.find("retrying") != std::string::npos;
  })) << run.err();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("done"), std::string::npos) << run.err();
}

TEST_F(PelmoraDlTest, AFullDiskEndsWithItsReason) {
  const SmallFileSystem disk(folder_ / "small");
  // Skipped when the small file system cannot be mounted here, such as without the rights to
  // mount.
  if (!disk.mounted()) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  const fs::path& small = disk.path();
  // A stream that states no length fills the disk.
  Reply unstated = video(1 << 20);
  // A chunked answer states no length, so the program can only find out the disk is full while
  // writing.
  unstated.chunked = true;
  const std::string url = page("big", "Big clip", unstated);
  ProgramRun run({"-q", "-o", small.string(), url}, folder_);
  EXPECT_EQ(run.wait(), 3);
  EXPECT_EQ(run.out(), "");
  // Exactly one line for the full disk, and no file under the final name.
  EXPECT_EQ(run.err(), "Big clip: disk full\n");
  EXPECT_FALSE(fs::exists(small / "Big clip.flv"));

  // One that states its length fails before it writes.
  const std::string stated = page("stated", "Stated clip", video(1 << 20));
  ProgramRun refused({"-q", "-o", small.string(), stated}, folder_);
  EXPECT_EQ(refused.wait(), 3);
  EXPECT_EQ(refused.out(), "");
  EXPECT_EQ(refused.err().rfind("Stated clip: not enough space (needs 1.0 MB, ", 0), 0u)
      << refused.err();
  EXPECT_EQ(gets_of("/streams/stated.flv").size(), 1u);
}

// The container that ffprobe finds in a file.
std::string container_of(const std::string& path, const fs::path& scratch) {
  // ffprobe's answer goes to a file in scratch, so read_file can pick it up.
  const fs::path answer = scratch / "probe.txt";
  // The path is wrapped in single quotes for the shell, so names with spaces reach ffprobe as one
  // argument.
  const std::string command =
      "/usr/bin/ffprobe -v error -show_entries format=format_name -of "
      "default=noprint_wrappers=1:nokey=1 '" +
      path + "' > '" + answer.string() + "'";
  // The command's exit status must be 0, or the test fails, showing the command.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::string text = read_file(answer);
  // Drops the trailing newlines, leaving a bare name such as "avi".
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

// Format 1 makes an AVI in the output folder. Format 9 makes an MP3 in a sub-folder that the -O
// template names. The program reports only the converted file.
TEST_F(PelmoraDlTest, ConvertsThroughTheConverterBesideTheProgram) {
  const Reply stream = clip_reply(make_clip(1, 10, true));
  struct Case {
    const char* format;
    const char* extension;
    const char* container;
    const char* sub_folder;  // that the template makes
  };
  constexpr std::array cases{
      Case{"1", ".avi", "avi", ""},
      Case{"9", ".mp3", "mp3", "format9/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string name = std::string("format") + c.format;
    const std::string url = page(name, "Clip " + name, stream);
    // folder ends in "/" either way: sub_folder is empty or ends with "/", so names can be
    // appended directly.
    const std::string folder = videos() + "/" + c.sub_folder;
    ProgramRun run({"-q", "-f", c.format, "-O", std::string(c.sub_folder) + "{title}.{ext}", "-o",
                    videos(), url},
                   folder_);
    ASSERT_EQ(run.wait(), 0) << run.err();
    const std::string converted = folder + "Clip " + name + c.extension;
    EXPECT_EQ(run.out(), converted + "\n");
    // The converted container is checked by ffprobe, not by the extension alone.
    EXPECT_EQ(container_of(converted, folder_), c.container);
    // The download stays beside the converted file.
    EXPECT_TRUE(read_file(folder + "Clip " + name + ".flv") == stream.body);
  }
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  // Only the entries' names are kept, sorted, so tests can compare folder contents to a fixed
  // vector.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string repeated(const std::string& piece, std::size_t times) {
  // Repeats piece times. Zero times gives an empty string.
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

TEST_F(PelmoraDlTest, AStreamThatIsAPlaylistIsNeverConverted) {
  // A local video of a kind that ffmpeg takes as a playlist's segment.
  make_clip(1, 10, false);
  const fs::path local = folder_ / "local.ts";
  const std::string command = "/usr/bin/ffmpeg -nostdin -v error -i '" +
                              (folder_ / "clip.flv").string() + "' -c copy -f mpegts '" +
                              local.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The stream's body is a playlist naming the local file by its absolute path. It is a text file
  // that ffmpeg could follow to that file.
  const std::string playlist =
      "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + local.string() + "\n#EXT-X-ENDLIST\n";
  const std::string url = page("list", "List clip", clip_reply(playlist));
  ProgramRun run({"-q", "-f", "1", "-o", videos(), url}, folder_);
  EXPECT_EQ(run.wait(), 7);  // the conversion
  EXPECT_EQ(run.out(), "");
  EXPECT_EQ(lines_of(run.err()).back(), "List clip: not a video file");
  // The download is kept as it came; nothing of the file it names was copied.
  EXPECT_EQ(names_in(videos()), std::vector<std::string>{"List clip.flv"});
  // The saved file is exactly the playlist text, and the folder holds nothing else.
  EXPECT_EQ(read_file(videos() + "/List clip.flv"), playlist);
}

// Titles with a NUL, a leading dot, or over-long ASCII or multi-byte text must end as one finished
// file in the output folder, with a name of at most 255 bytes, no leading dot and the expected
// start and extension.
TEST_F(PelmoraDlTest, HostileTitlesEndAsFinishedFilesUnderSafeFinalNames) {
  const std::string clip = make_clip(1, 10, true);
  const std::string cjk = "\xe6\x97\xa5";
  // Worked number: 246 bytes of base plus ".avi" and "_" with three letters is 254 bytes, within
  // the 255-byte limit.
  const std::string long_base = repeated("a", 246);
  // A file of the user's under the name the last conversion would take.
  const std::string users_file = videos() + "/" + long_base + ".avi";
  struct Case {
    std::string title;
    const char* format;
    std::string base;       // the final name's start
    const char* extension;  // and its end
    bool uniquified;        // "_" and three letters between them
  };
  const std::array cases{
      // Once wrote ~/.bash_aliases: the NUL cut the name where the system saw it.
      Case{".bash_aliases\0 Funny Cats"s, "0", "bash_aliases Funny Cats", ".flv", false},
      Case{repeated("a", 300), "0", long_base, ".flv", false},
      Case{repeated(cjk, 100), "1", repeated(cjk, 82), ".avi", false},
      Case{repeated("a", 300) + "b", "1", long_base, ".avi", true},
  };
  testing::TempFolder scratch;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    if (c.uniquified) {
      std::ofstream(users_file) << "mine";
    }
    const std::string url = page("hostile" + std::to_string(i), c.title, clip_reply(clip));
    ProgramRun run({"-q", "-f", c.format, "-o", videos(), url}, folder_);
    ASSERT_EQ(run.wait(), 0) << run.err();
    const std::vector<std::string> paths = lines_of(run.out());
    ASSERT_EQ(paths.size(), 1u) << run.out();
    const fs::path path = paths[0];
    const std::string name = path.filename().string();
    EXPECT_EQ(path.parent_path().string(), videos());
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.rfind(c.base, 0), 0u) << name;
    // Worked number: for the last case, 246 + 4 + 4 = 254. For the first case, 23 + 0 + 4 = 27.
    EXPECT_EQ(name.size(),
              c.base.size() + (c.uniquified ? 4 : 0) + std::string_view(c.extension).size());
    EXPECT_TRUE(name.ends_with(c.extension)) << name;
    if (std::string_view(c.extension) == ".flv") {
      // A .flv is the download itself, so it must be the clip byte for byte. Converted files are
      // checked with ffprobe.
      EXPECT_TRUE(read_file(path) == clip);
    } else {
      EXPECT_EQ(container_of(path.string(), scratch.path()), "avi");
    }
  }
  EXPECT_EQ(read_file(users_file), "mine");
  EXPECT_FALSE(fs::exists(videos() + "/.bash_aliases"));
  // No hidden file, and nothing left under a temporary name.
  for (const std::string& name : names_in(videos())) {
    EXPECT_NE(name.front(), '.') << name;
    // Worked number: eight characters and ".flv_" make 13. Any name of that shape with ".flv" at
    // position 8 is an unfinished download left behind.
    EXPECT_FALSE(name.size() <= 13 && name.find(".flv") == 8) << name;
  }
}

// What a terminal shows after the given output: rows of text written at the cursor,
// with carriage returns, line feeds, cursor-up and erase-line sequences applied and
// colours left out. Any other escape sequence is listed in `unexpected`.
struct Screen {
  // Rows as strings, with columns counted in bytes, not display cells, and trailing spaces
  // removed.
  std::vector<std::string> rows;
  // Each escape sequence that render does not interpret, in full.
  std::vector<std::string> unexpected;
};

Screen render(const std::string& output) {
  Screen screen;
  // row and column start at the top-left. LF moves down without resetting column, so only CR
  // returns to the left edge.
  std::size_t row = 0;
  std::size_t column = 0;
  for (std::size_t at = 0; at < output.size(); ++at) {
    // Rows are added as the cursor reaches them, so screen.rows[row] is always valid below.
    if (screen.rows.size() <= row) {
      screen.rows.resize(row + 1);
    }
    const char c = output[at];
    if (c == '\x1b') {
      // A CSI sequence is scanned over digits, ';' and '?'. end then points at its final byte.
      // Without '[', the sequence is ESC and the one byte after it.
      std::size_t end = at + 1;
      if (end < output.size() && output[end] == '[') {
        ++end;
        while (end < output.size() && (std::isdigit(static_cast<unsigned char>(output[end])) ||
                                       output[end] == ';' || output[end] == '?')) {
          ++end;
        }
      }
      const std::string sequence = output.substr(at, end + 1 - at);
      // Parses the count after "ESC[". It is 1 when none is given or it is zero. For example,
      // "ESC[3A" moves up 3 rows.
      const int count = std::max(1, std::atoi(sequence.c_str() + 2));
      if (sequence.size() > 2 && sequence[1] == '[' && sequence.back() == 'A') {
        // The cursor never moves above the top row, so row never wraps below zero.
        row -= std::min(row, static_cast<std::size_t>(count));
      } else if (sequence == "\x1b[2K") {
        screen.rows[row].clear();
      } else if (sequence.size() > 2 && sequence[1] == '[' && sequence.back() == 'm') {
        // a colour
      } else {
        screen.unexpected.push_back(sequence);
      }
      // Skips to the final byte, and the loop's increment steps past it.
      at = end;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      ++row;
    } else {
      // A byte inside the row overwrites what was there. A byte past its end pads the gap with
      // spaces.
      std::string& text = screen.rows[row];
      if (column < text.size()) {
        text[column] = c;
      } else {
        text.append(column - text.size(), ' ');
        text += c;
      }
      ++column;
    }
  }
  for (std::string& text : screen.rows) {
    // A row of only spaces has no non-space character, and npos + 1 wraps to 0, so the row is
    // emptied.
    text.erase(text.find_last_not_of(' ') + 1);
  }
  return screen;
}

// Runs the program on a pseudo-terminal of 100 columns (stdout and stderr both on it)
// and gives everything it wrote, and its exit status (-1 when it did not end in time).
std::pair<std::string, int> run_on_terminal(const std::vector<std::string>& args) {
  // PELMORA_DL_PATH names the program's binary. full stays alive until execve, so the pointers in
  // argv remain valid.
  std::vector<std::string> full{PELMORA_DL_PATH};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : full) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  // 100 columns match the width limit that the terminal test checks bar rows against.
  winsize size{};
  size.ws_col = 100;
  size.ws_row = 40;
  int terminal = -1;
  // forkpty makes the pseudo-terminal the child's controlling terminal and its standard streams,
  // so both stdout and stderr arrive on the one descriptor.
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
  if (pid == 0) {
    execve(argv[0], argv.data(), environ);
    // _exit leaves a child whose exec failed without running the test's exit handlers. Status 127
    // reaches the caller.
    _exit(127);
  }
  std::string output;
  const auto deadline = Clock::now() + kDeadline;
  char buffer[4096];
  while (Clock::now() < deadline) {
    pollfd entry{terminal, POLLIN, 0};
    // The 100 ms poll lets the deadline be checked even while the program writes nothing.
    if (poll(&entry, 1, 100) <= 0) {
      continue;
    }
    const ssize_t count = read(terminal, buffer, sizeof buffer);
    if (count <= 0) {
      break;  // the program has closed the terminal
    }
    output.append(buffer, static_cast<std::size_t>(count));
  }
  // Only a run that outlived the deadline is killed. It then reports -1, since it did not exit
  // normally.
  if (Clock::now() >= deadline) {
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(terminal);
  // -1 also covers an end by a signal, since only a normal exit has a status.
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(PelmoraDlTest, OnATerminalTheBarsNeverCoverAPathAndTitlesCannotSteerIt) {
  const std::string cjk = "\xe6\x97\xa5";
  // The fast page's title carries escape sequences that must never reach the terminal.
  const std::string fast = page("fast", "Fast\x1b]0;owned\x07 clip\x1b[2J", video(1000));
  // Still running, and so redrawn, well after the first has printed its path.
  Reply slow_stream = video(200000);
  // The 1.5 s delay keeps the slow download's bar being redrawn after the fast path is printed. A
  // bar drawn over the path would show up in the rendered rows.
  slow_stream.delay = std::chrono::milliseconds(1500);
  const std::string slow = page("slow", repeated(cjk, 40) + " slow", slow_stream);
  const auto [output, status] = run_on_terminal({"-o", videos(), fast, slow});
  ASSERT_EQ(status, 0) << output;

  // Only the display's own sequences reach the terminal.
  EXPECT_EQ(output.find("\x1b]"), std::string::npos);
  EXPECT_EQ(output.find("\x1b[2J"), std::string::npos);
  const Screen screen = render(output);
  // The streamed message runs only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(screen.unexpected.empty()) << screen.unexpected.front();
  const std::vector<std::string>& rows = screen.rows;
  const std::string fast_path = videos() + "/Fast clip.flv";
  const std::string slow_path = videos() + "/" + repeated(cjk, 40) + " slow.flv";
  // Each path must fill a whole rendered row by itself, untouched by any bar.
  EXPECT_NE(std::find(rows.begin(), rows.end(), fast_path), rows.end()) << output;
  EXPECT_NE(std::find(rows.begin(), rows.end(), slow_path), rows.end()) << output;
  std::size_t done_bars = 0;
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    // A bar row contains "] ". One that ends in "done" is a finished bar, and exactly two are
    // expected.
    done_bars += row.find("] ") != std::string::npos && row.ends_with("done") ? 1 : 0;
    if (row.find("] ") != std::string::npos) {
      // Kept under the 100 columns of the terminal, so no bar wraps onto a second row and gets
      // left behind when the bar is redrawn.
      EXPECT_LT(display_width(row), 100u);  // never wraps onto a second row
    }
  }
  EXPECT_EQ(done_bars, 2u) << output;
}

TEST_F(PelmoraDlTest, AClosedOutputFailsTheRunAtTheEndButKeepsTheDownload) {
  const std::string url = page("piped", "Piped clip", video(300000));
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // With no reader left, writing the path to this pipe fails.
  close(pipe_fds[0]);  // the reader is gone before the path is written
  ProgramRun run({"-q", "-o", videos(), url}, folder_, pipe_fds[1]);
  // The parent's copy of the write end is closed, so the child holds the only one.
  close(pipe_fds[1]);
  // Status 1 shows that the failed write was reported as an error, and that the program did not
  // die of SIGPIPE.
  EXPECT_EQ(run.wait(), 1);  // not ended by a signal
  // The finished download stays in place even though its path could not be printed.
  EXPECT_TRUE(read_file(videos() + "/Piped clip.flv") == TestSite::generated_body(300000));
  EXPECT_NE(run.err().find("could not be written to standard output"), std::string::npos)
      << run.err();
}

// The processes, other than zombies, whose command line names the text.
std::vector<std::string> processes_naming(const std::string& text) {
  // Entries are the matching process ids, as their /proc names.
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Only numeric /proc entries are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    // cmdline holds the arguments separated by NULs. A zombie's is empty, so it never matches.
    const std::string command_line = read_file(entry.path() / "cmdline");
    if (command_line.find(text) != std::string::npos) {
      found.push_back(name);
    }
  }
  return found;
}

TEST_F(PelmoraDlTest, AHangUpOrAKillDuringAConversionLeavesNoConverterRunning) {
  // One frame a second, converted at 29.97: quick to make, long to convert.
  const Reply stream = clip_reply(make_clip(300, 1, false));
  struct Case {
    int signal;
    int status;  // -1: ended by the signal
  };
  // SIGHUP must end the run with status 129. SIGKILL leaves the program no chance to clean up, and
  // wait gives -1.
  constexpr std::array cases{Case{SIGHUP, 128 + SIGHUP}, Case{SIGKILL, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    // A folder per signal. Its path appears in the converter's command line, so processes_naming
    // finds only this case's converter.
    const std::string folder = videos() + "/" + std::to_string(c.signal);
    fs::create_directories(folder);
    const std::string url = page("long" + std::to_string(c.signal), "Long clip", stream);
    ProgramRun run({"-f", "2", "-o", folder, url}, folder_);
    const auto deadline = Clock::now() + kDeadline;
    // The test takes a name ending in ".flv_" as the sign that conversion has begun.
    auto converting = [&folder] {
      for (const std::string& name : names_in(folder)) {
        if (name.ends_with(".flv_")) {
          return true;
        }
      }
      return false;
    };
    while (!converting() && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(converting());
    run.signal(c.signal);
    EXPECT_EQ(run.wait(), c.status);
    // The converter must be gone by the deadline, even after SIGKILL stopped the program itself.
    while (!processes_naming(folder).empty() && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(processes_naming(folder).empty());
    // Nothing unfinished carries a final name.
    EXPECT_FALSE(fs::exists(folder + "/Long clip.mpeg"));
    if (c.signal == SIGHUP) {
      // Stopped as by Ctrl-C: the unfinished output is gone, the download kept.
      EXPECT_EQ(names_in(folder), std::vector<std::string>{"Long clip.flv"});
      EXPECT_NE(run.err().find("stopped"), std::string::npos) << run.err();
    }
  }
}

TEST(ProgressLineTest, ShowsPercentAmountSpeedAndTimeLeft) {
  // A download 1 MiB into 4 MiB at 512 KiB/s with 6 s left, shown with a title width of 6.
  DownloadView view;
  view.title = "clip";
  view.state = DownloadView::State::kRunning;
  view.received = 1048576;
  view.total = 4 * 1048576;
  view.speed = 524288;
  view.seconds_left = 6;
  view.progress = "25%";
  const std::string line = progress_line(view, 6);
  // Worked number: "clip" is padded to 6 characters plus a space before "[". 25% of the 20-cell
  // bar is 5 filled cells and 15 empty.
  EXPECT_EQ(line.rfind("clip   [#####---------------]   25%", 0), 0u) << line;
  // Amounts are expected as FmtFileSize formats them with '.', so the test follows that function's
  // output.
  EXPECT_NE(line.find(FmtFileSize(1048576, '.')), std::string::npos) << line;
  EXPECT_NE(line.find(FmtFileSize(524288, '.') + "/s"), std::string::npos) << line;
  EXPECT_NE(line.find("00:06 left"), std::string::npos) << line;

  // Before a speed is known the line claims none, and an ended download says how.
  view.speed.reset();
  view.seconds_left.reset();
  const std::string early = progress_line(view, 6);
  EXPECT_EQ(early.find("/s"), std::string::npos) << early;
  EXPECT_EQ(early.find("left"), std::string::npos) << early;
  view.state = DownloadView::State::kFailed;
  EXPECT_NE(progress_line(view, 6).find("failed"), std::string::npos);
  view.state = DownloadView::State::kRetrying;
  EXPECT_NE(progress_line(view, 6).find("retrying"), std::string::npos);
}

TEST(ProgressLineTest, AHugeTitleIsCutToASaneLength) {
  DownloadView view;
  // An 8 MiB title, with kWholeTitle as the width.
  view.title = std::string(8 << 20, 'T');
  view.state = DownloadView::State::kRunning;
  view.progress = "0%";
  const std::string line = progress_line(view, kWholeTitle);
  // The title is cut to 200 characters before " [", so the whole line stays under 300 bytes.
  EXPECT_EQ(line.rfind(std::string(200, 'T') + " [", 0), 0u);
  EXPECT_LT(line.size(), 300u);
}

}  // namespace
}  // namespace pelmora
