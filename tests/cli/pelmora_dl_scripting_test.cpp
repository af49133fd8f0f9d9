// What scripts rely on in pelmora-dl, against the local test site: batch input, JSON
// out, file-name templates, the download archive, exit statuses by cause, the
// configuration file and the shell completions.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "cli/cli_options.h"
#include "cli/download_archive.h"
#include "program_run.h"
#include "util/local_date.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using cli_testing::lines_of;
using cli_testing::PelmoraDlTest;
using cli_testing::ProgramRun;
using testing::read_file;
using testing::Reply;
using testing::TestSite;
using Json = nlohmann::json;

// Writes in binary mode, so a CR LF ending reaches the file unchanged. The temporary stream is
// closed at the end of the statement, before any run reads the file.
void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

using ScriptingTest = PelmoraDlTest;

// Runs a batch file with a command-line address after it. Batch lines come first in the file's
// order, then the command-line address, whatever order the downloads end in.
TEST_F(ScriptingTest, BatchLinesAndCommandLineAddressesKeepTheirOrderAndABadLineIsSkipped) {
  // The first page is slow, so its download ends last, yet its path comes first.
  Reply slow = video(50000);
  slow.delay = std::chrono::milliseconds(800);
  const std::string first = page("first", "First clip", slow);
  const std::string second = page("second", "Second clip", video(1000));
  const std::string third = page("third", "Third clip", video(2000));
  const fs::path list = folder_ / "list.txt";
  write_file(list, "# my clips\n\n" + first + "\r\n   \nnot an address\n  # " + third + "\n" +
                       second + "\n");
  ProgramRun run({"-q", "-a", list.string(), "-o", videos(), third}, folder_);
  // Status 6 comes from the single unusable line: the three good addresses still succeed.
  EXPECT_EQ(run.wait(), 6) << run.err();  // the one failure: no Pelmora address
  EXPECT_EQ(lines_of(run.out()),
            (std::vector<std::string>{videos() + "/First clip.flv", videos() + "/Second clip.flv",
                                      videos() + "/Third clip.flv"}));
  // The message names the batch file and the line's number, counting the comment and blank lines,
  // then the bad text and the reason.
  EXPECT_NE(
      run.err().find(list.string() + ":5: not an address: not the address of a Pelmora video page"),
      std::string::npos)
      << run.err();

  // The same list read from standard input.
  fs::remove_all(videos());
  // The folder is emptied so the piped run meets no files from the first run.
  fs::create_directories(videos());
  // The list file is fed to the program as its standard input, and "-" names standard input as the
  // batch file.
  ProgramRun piped({"-q", "-a", "-", "-o", videos()}, folder_, -1, list);
  EXPECT_EQ(piped.wait(), 6);
  // Without the command-line address, only the first and second clips are downloaded.
  EXPECT_EQ(lines_of(piped.out()).size(), 2u) << piped.out();
  // Standard input is named "stdin" in the message, with the same line number as before.
  EXPECT_NE(piped.err().find("stdin:5: not an address"), std::string::npos) << piped.err();
}

TEST_F(ScriptingTest, ABatchFileThatCannotBeReadIsBadInput) {
  ProgramRun run({"-a", (folder_ / "none.txt").string(), "-o", videos()}, folder_);
  EXPECT_EQ(run.wait(), 2);
  EXPECT_NE(run.err().find("none.txt"), std::string::npos) << run.err();
  // The missing batch file ends the run with status 2 before any page is asked for.
  EXPECT_TRUE(site_.requests().empty());
}

TEST_F(ScriptingTest, PrintJsonDescribesThePageAndFetchesNoStream) {
  testing::SamplePage sample;
  // Control characters, a quote and a byte that is no UTF-8 must come out as JSON.
  sample.title = "Cat \"best\"\x01 \xff clip";
  // Blanks and the thousands separator must not stop the views from becoming the number 1234.
  sample.views = " 1,234 ";
  sample.favourites = "73";
  sample.duration = "754";
  const std::string stream = site_.https_url("cdn.pelmora.com", "/streams/cat.flv");
  const std::string hd = site_.https_url("cdn.pelmora.com", "/streams/cat-hd.flv");
  // Two streams, so that --hd below picks the 720p one for the file name.
  sample.streams = {{"480p", stream}, {"720p", hd}};
  site_.on("/videos/cat-12", testing::html(testing::make_pelmora_page(sample)));
  site_.on("/streams/cat.flv", video(3000));
  site_.on("/streams/cat-hd.flv", video(7000));
  const std::string url = site_.https_url("www.pelmora.com", "/videos/cat-12");

  ProgramRun run(
      {"--print-json", "--hd", "-O", "{id}/{title} {quality}.{ext}", "-o", videos(), url}, folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  const std::vector<std::string> lines = lines_of(run.out());
  ASSERT_EQ(lines.size(), 1u) << run.out();
  const Json page = Json::parse(lines[0]);
  EXPECT_EQ(page["url"], url);
  EXPECT_EQ(page["id"], "cat-12");
  // In the JSON title the quote marks are gone and \x01 is kept. The invalid byte \xff becomes
  // U+FFDD's well-known neighbour, the UTF-8 replacement character U+FFFD (EF BF BD).
  EXPECT_EQ(page["title"], "Cat best\x01 \xef\xbf\xbd clip");
  EXPECT_EQ(page["duration"], 754);
  EXPECT_EQ(page["views"], 1234);
  EXPECT_EQ(page["favourites"], 73);
  EXPECT_EQ(page["stream_url"], stream);
  // Each stream size equals the generated body's length, 3000 and 7000 bytes, learned without any
  // GET as the checks below show.
  EXPECT_EQ(page["stream_size"], 3000);
  EXPECT_EQ(page["hd_stream_url"], hd);
  EXPECT_EQ(page["hd_stream_size"], 7000);
  // The file name also drops the control character \x01. It keeps the replacement character and
  // takes 720p from --hd.
  EXPECT_EQ(page["filename"], "cat-12/Cat best \xef\xbf\xbd clip 720p.flv");
  EXPECT_EQ(page["path"], videos() + "/cat-12/Cat best \xef\xbf\xbd clip 720p.flv");
  EXPECT_TRUE(gets_of("/streams/cat.flv").empty());  // only HEADs of the streams
  EXPECT_TRUE(gets_of("/streams/cat-hd.flv").empty());
  EXPECT_TRUE(fs::is_empty(videos()));

  // The 8-bit CSI and the line separators, which terminals and JavaScript take for
  // more than text, arrive escaped.
  const std::string title =
      "A\xc2\x9b"
      "2J\xc2\x85\xe2\x80\xa8\xe2\x80\xa9"
      "B";
  const std::string separators = PelmoraDlTest::page("sep-1", title, video(10));
  ProgramRun escaped({"--print-json", "-o", videos(), separators}, folder_);
  ASSERT_EQ(escaped.wait(), 0) << escaped.err();
  const std::string line = lines_of(escaped.out()).at(0);
  EXPECT_NE(line.find(R"("title":"A\u009b2J\u0085\u2028\u2029B")"), std::string::npos) << line;
  // None of the four raw UTF-8 sequences may appear in the line itself.
  for (const char* raw : {"\xc2\x9b", "\xc2\x85", "\xe2\x80\xa8", "\xe2\x80\xa9"}) {
    EXPECT_EQ(line.find(raw), std::string::npos);
  }
  // Parsed back, the escaped title equals the original bytes, so the escaping loses nothing.
  EXPECT_EQ(Json::parse(line)["title"], title);
}

TEST_F(ScriptingTest, SimulatePrintsThePathsAndMakesNoStreamRequest) {
  const std::string url = page("sim", "Simulated clip", video(5000));
  // Format 1 gives the .avi extension, and the template puts the file in a sub-folder.
  ProgramRun run({"--simulate", "-f", "1", "-O", "sub/{title}.{ext}", "-o", videos(), url},
                 folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  // The path is printed although no file is written and no stream is fetched.
  EXPECT_EQ(run.out(), videos() + "/sub/Simulated clip.avi\n");
  EXPECT_TRUE(gets_of("/streams/sim.flv").empty());
  EXPECT_TRUE(fs::is_empty(videos()));
}

TEST_F(ScriptingTest, TemplatesMakeSubFoldersAndKeepHostileTitlesInside) {
  const std::string url = page("evil-7", "../../.evil/\x1b[2Jname", video(4000));
  // The template's {date} part becomes today's local date, and {id} names a sub-folder.
  ProgramRun run({"-q", "-O", "{date}/{id}/{title}-{quality}.{ext}", "-o", videos(), url}, folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  // Nothing is left of the title's dots, slashes and escape sequence but "evilname", so the file
  // stays inside the id folder.
  const std::string expected = videos() + "/" + local_date_today() + "/evil-7/evilname-480p.flv";
  EXPECT_EQ(run.out(), expected + "\n");
  // The file holds exactly the body the site generated for 4000 bytes.
  EXPECT_TRUE(read_file(expected) == TestSite::generated_body(4000));
  EXPECT_FALSE(fs::exists(folder_ / ".evil"));

  // Templates that could leave the folder are refused before anything is fetched.
  for (const char* bad : {"/tmp/{title}.{ext}", "../{title}.{ext}", "a//{title}", "{nope}"}) {
    SCOPED_TRACE(bad);
    ProgramRun refused({"-O", bad, "-o", videos(), url}, folder_);
    EXPECT_EQ(refused.wait(), 2);
  }
  // Only the first run asked for the page. Each refused template stopped its run before any
  // request.
  EXPECT_EQ(site_.requests_for("/videos/evil-7").size(), 1u);
}

// The {id} sub-folder name is already taken by something that is not a folder. The file fails with
// status 3 and nothing is written through a link.
TEST_F(ScriptingTest, ASubFolderNameTakenByALinkOrAFileStopsTheFileWithItsReason) {
  const std::string url = page("kind-3", "Kind clip", video(2000));
  const fs::path outside = folder_ / "outside";
  const fs::path taken = fs::path(videos()) / "kind-3";
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"link to a folder", [&] { fs::create_directory_symlink(outside, taken); },
       " is a symbolic link, not a folder"},
      {"link to a file", [&] { fs::create_symlink(outside / "file", taken); },
       " is a symbolic link, not a folder"},
      {"dangling link", [&] { fs::create_directory_symlink(folder_ / "nowhere", taken); },
       " is a symbolic link, not a folder"},
      {"file", [&] { write_file(taken, "mine"); }, " is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outside folder is rebuilt for each case, holding one file whose contents must survive.
    fs::remove_all(outside);
    fs::create_directories(outside);
    write_file(outside / "file", "theirs");
    c.plant();
    ProgramRun run({"-q", "-O", "{id}/{title}.{ext}", "-o", videos(), url}, folder_);
    // Status 3, the folder cause, and no path on stdout since no file was made.
    EXPECT_EQ(run.wait(), 3);
    EXPECT_EQ(run.out(), "");
    // The message names the clip, the taken path and why it cannot be used.
    EXPECT_EQ(run.err(), "Kind clip: " + taken.string() + c.reason + "\n");
    EXPECT_EQ(read_file(outside / "file"), "theirs");
    // The outside folder still holds only its one file, so nothing was created through a link.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    // Removes the planted link or file itself, not its target, so the next case can plant its own.
    fs::remove(taken);
  }
  // In no case was the stream fetched.
  EXPECT_TRUE(gets_of("/streams/kind-3.flv").empty());
}

TEST_F(ScriptingTest, TheArchiveSkipsWhatAnEarlierRunDownloaded) {
  const std::string one = page("one", "One", video(1000));
  const std::string two = page("two", "Two", video(1000));
  const fs::path archive = folder_ / "archive.txt";
  write_file(archive, "pelmora old-id\ngarbage\n");
  ProgramRun first({"-q", "--download-archive", archive.string(), "-o", videos(), one}, folder_);
  ASSERT_EQ(first.wait(), 0) << first.err();
  EXPECT_EQ(first.err(), "pelmora-dl: " + archive.string() + ":2: damaged line ignored\n");
  // The new entry is appended, and the old and damaged lines are kept as they were.
  EXPECT_EQ(read_file(archive), "pelmora old-id\ngarbage\npelmora one\n");

  ProgramRun second({"-q", "--download-archive", archive.string(), "-o", videos(), one, two},
                    folder_);
  ASSERT_EQ(second.wait(), 0) << second.err();
  // Only Two is downloaded. One is skipped by its archive entry.
  EXPECT_EQ(second.out(), videos() + "/Two.flv\n");
  EXPECT_NE(second.err().find(one + ": already downloaded"), std::string::npos) << second.err();
  EXPECT_EQ(site_.requests_for("/videos/one").size(), 1u);  // the second run asked nothing
  EXPECT_EQ(read_file(archive), "pelmora old-id\ngarbage\npelmora one\npelmora two\n");
  // Written by a rename: nothing is left beside it.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().string().find("archive.txt."), std::string::npos) << entry.path();
  }
}

// Two runs that add to one archive at once: each holds the file's lock for its
// read, addition and rename, so no line of either is lost.
TEST_F(ScriptingTest, TwoRunsAddingToOneArchiveAtOnceKeepEveryLine) {
  // Lines each thread adds, enough that unlocked updates would likely lose some.
  constexpr int kEach = 40;
  const fs::path archive = folder_ / "archive.txt";
  auto add_all = [&archive](const std::string& run) {
    std::string error;
    // The callback drops warnings; a failed open leaves the reason in error.
    std::optional<DownloadArchive> opened = DownloadArchive::open(
        archive.string(), [](const std::string&) {}, error);
    ASSERT_TRUE(opened) << error;
    for (int i = 0; i < kEach; ++i) {
      // add is expected to return 0 for each of the forty ids.
      EXPECT_EQ(opened->add(run + "-" + std::to_string(i)), 0);
    }
  };
  std::thread first(add_all, "first");
  std::thread second(add_all, "second");
  first.join();
  second.join();

  // A set, since the two threads' lines interleave in no fixed order.
  std::set<std::string> lines;
  for (const std::string& line : lines_of(read_file(archive))) {
    lines.insert(line);
  }
  // 80 distinct lines: every addition of both threads reached the file.
  EXPECT_EQ(lines.size(), 2u * kEach);
  // Checks the first id of one run and the last of the other.
  EXPECT_TRUE(lines.contains("pelmora first-0") && lines.contains("pelmora second-39"));
}

TEST_F(ScriptingTest, EachCauseOfFailureHasItsExitStatus) {
  Reply missing;
  missing.status = 404;
  Reply stalls = video(1 << 20);
  stalls.stall_after = 4096;
  testing::SamplePage blank;
  // A title of blanks alone counts as no video on the page (status 6), not as an empty name.
  blank.title = "   ";
  blank.streams = {{"480p", site_.https_url("cdn.pelmora.com", "/streams/blank.flv")}};
  site_.on("/videos/blank", testing::html(testing::make_pelmora_page(blank)));
  site_.on("/streams/blank.flv", video(1000));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string line;  // the last line on stderr
  };
  const std::string blank_url = site_.https_url("www.pelmora.com", "/videos/blank");
  // The stalling reply stops after 4096 of 1 MiB bytes, so the one-second stall timeout fails it
  // with status 4.
  const std::vector<Case> cases{
      {"folder", {"-o", (folder_ / "none").string(), page("a", "A", video(10))}, 3, ""},
      {"network", {"-o", videos(), page("b", "B", stalls)}, 4, "B: stalled for 1 s"},
      {"server", {"-o", videos(), page("c", "C", missing)}, 5, "C: HTTP 404 Not Found"},
      {"no address",
       {"-o", videos(), "https://example.com/x"},
       6,
       "https://example.com/x: not the address of a Pelmora video page"},
      {"blank title", {"-o", videos(), blank_url}, 6, blank_url + ": no video on this page"},
      {"conversion",
       {"-f", "1", "-o", videos(), page("e", "E", video(5000))},
       7,
       "E: not a video file"},
      {"mixed", {"-o", videos(), page("f", "F", missing), "https://example.com/y"}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Quiet, no retries and a one-second stall timeout keep each failing run short and its reason
    // as the last stderr line.
    std::vector<std::string> args{"-q", "--retries", "0", "--stall-timeout", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun run(args, folder_);
    EXPECT_EQ(run.wait(), c.status) << run.err();
    // An empty line means only the exit status is checked, as for the folder and mixed cases.
    if (!c.line.empty()) {
      const std::vector<std::string> lines = lines_of(run.err());
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), c.line);
    }
  }
}

TEST_F(ScriptingTest, ProgressAsJsonLinesTellsAddedProgressAndEnded) {
  Reply slow = video(300000);
  // The body comes in 50000-byte blocks with 150 ms pauses, so the 300000-byte download lasts long
  // enough to report progress.
  slow.block_bytes = 50000;
  slow.block_pause = std::chrono::milliseconds(150);
  const std::string url = page("json", "Json \x07 clip", slow);
  ProgramRun run({"--progress=json", "-o", videos(), url, "https://example.com/z"}, folder_);
  // Status 6 comes from the non-Pelmora address.
  EXPECT_EQ(run.wait(), 6) << run.err();
  std::vector<Json> events;
  for (const std::string& line : lines_of(run.err())) {
    events.push_back(Json::parse(line));  // every line is JSON
  }
  const auto of = [&events](const std::string& kind) {
    std::vector<Json> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [&kind](const Json& event) { return event["event"] == kind; });
    return found;
  };
  const std::vector<Json> added = of("added");
  // Only the Pelmora page gets an "added" event, with index 1. The bad address has no such event.
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]["index"], 1);
  // The JSON title keeps the BEL character, which the file name at the finished event drops.
  EXPECT_EQ(added[0]["title"], "Json \x07 clip");
  const std::vector<Json> progress = of("progress");
  ASSERT_FALSE(progress.empty());
  for (const char* field : {"index", "state", "bytes", "total", "speed", "seconds_left"}) {
    EXPECT_TRUE(progress.back().contains(field)) << field;
  }
  const std::vector<Json> ended = of("ended");
  // One "ended" event for each of the two addresses.
  ASSERT_EQ(ended.size(), 2u);
  const auto finished = std::find_if(ended.begin(), ended.end(),
                                     [](const Json& event) { return event["index"] == 1; });
  ASSERT_NE(finished, ended.end());
  EXPECT_EQ((*finished)["state"], "finished");
  // Dropping the BEL leaves the two blanks that surrounded it.
  EXPECT_EQ((*finished)["path"], videos() + "/Json  clip.flv");
  const auto failed = std::find_if(ended.begin(), ended.end(),
                                   [](const Json& event) { return event["index"] == 2; });
  ASSERT_NE(failed, ended.end());
  EXPECT_EQ((*failed)["state"], "failed");
  // The second address, which is not a Pelmora page, ends with the cause "not-video".
  EXPECT_EQ((*failed)["cause"], "not-video");
  // At least one "message" event is also written as JSON.
  EXPECT_FALSE(of("message").empty());
}

TEST_F(ScriptingTest, ColourOnlyWhenAskedOrOnATerminalWithoutNoColor) {
  const std::string url = page("colour", "Colour clip", video(1000));
  ProgramRun always({"--color=always", "--progress=plain", "-o", videos(), url}, folder_);
  ASSERT_EQ(always.wait(), 0) << always.err();
  // --color=always colours "done" green even though the test captures stderr.
  EXPECT_NE(always.err().find("\x1b[32mdone\x1b[0m"), std::string::npos) << always.err();
  // Removed so the second run downloads again.
  fs::remove(videos() + "/Colour clip.flv");
  ProgramRun plain({"--progress=plain", "-o", videos(), url}, folder_);
  ASSERT_EQ(plain.wait(), 0) << plain.err();
  // Without --color, with stderr captured by the test, no escape byte appears at all.
  EXPECT_EQ(plain.err().find('\x1b'), std::string::npos) << plain.err();
}

TEST_F(ScriptingTest, TheConfigurationFileGivesWayToTheCommandLineAndNamesABadLine) {
  const std::string url = page("conf", "Conf clip", video(1000));
  // The default configuration path the runs use, inside the test folder.
  const fs::path config = folder_ / "config" / "pelmora-dl" / "config";
  fs::create_directories(config.parent_path());
  const fs::path other = folder_ / "other";
  fs::create_directories(other);
  // The file holds a comment, an empty line, simulate, an output folder and a template with a
  // blank in it.
  write_file(config, "# defaults\n\nsimulate = true\noutput = \"" + other.string() +
                         "\"\noutput-template = \"in {id}/{title}.{ext}\"\n");
  ProgramRun run({"-o", videos(), url}, folder_);
  ASSERT_EQ(run.wait(), 0) << run.err();
  EXPECT_EQ(run.out(), videos() + "/in conf/Conf clip.flv\n");  // -o wins, simulated

  // --ignore-config drops the template and the simulation, so the file is downloaded under its
  // plain name.
  ProgramRun ignored({"--ignore-config", "-q", "-o", videos(), url}, folder_);
  ASSERT_EQ(ignored.wait(), 0) << ignored.err();
  EXPECT_EQ(ignored.out(), videos() + "/Conf clip.flv\n");

  struct Case {
    const char* text;
    const char* error;
  };
  const std::vector<Case> cases{
      {"simulate = true\nformat 3\n", ":2: expected NAME = VALUE"},
      {"\nbogus = 1\n", ":2: unknown option \"bogus\""},
      {"format = 12\n", ":1: --format: Value 12 not in range 0 to 10"},
      {"output = a b\n", ":1: \"output\" takes one value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write_file(config, c.text);
    ProgramRun bad({"-o", videos(), url}, folder_);
    EXPECT_EQ(bad.wait(), 2);
    // The error starts with the file's path and the line number.
    EXPECT_NE(bad.err().find(config.string() + c.error), std::string::npos) << bad.err();
    // The same file named with --config.
    const fs::path named = folder_ / "named.conf";
    write_file(named, c.text);
    ProgramRun named_run({"--config", named.string(), "-o", videos(), url}, folder_);
    EXPECT_EQ(named_run.wait(), 2);
    EXPECT_NE(named_run.err().find(named.string() + c.error), std::string::npos) << named_run.err();
  }
}

// Every file that the user names is refused before anything is read from it when it is
// not a regular file: a FIFO would make the run wait for ever, a device never end. The
// runs must end, well before the wait's deadline.
TEST_F(ScriptingTest, AFileToReadThatIsNotARegularFileIsRefusedBeforeAnyRead) {
  const std::string url = page("fifo", "Fifo clip", video(1000));
  const fs::path fifo = folder_ / "fifo";
  // A FIFO that no one writes: opening it to read would block.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path default_config = folder_ / "config" / "pelmora-dl" / "config";
  const fs::path archive_link = folder_ / "archive-link";
  write_file(folder_ / "archive.txt", "pelmora fifo\n");
  // A link to a real archive that lists "fifo", to check that it is refused rather than followed.
  fs::create_symlink(folder_ / "archive.txt", archive_link);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;
    // When set, the FIFO is created at the default configuration path instead of being named.
    bool fifo_as_default_config = false;
  };
  const std::vector<Case> cases{
      {"config FIFO", {"--config", fifo.string()}, fifo.string() + ": is not a regular file"},
      {"endless config", {"--config", "/dev/zero"}, "/dev/zero: is not a regular file"},
      {"default config FIFO",
       {"--simulate"},
       default_config.string() + ": is not a regular file",
       true},
      {"batch FIFO", {"-a", fifo.string()}, fifo.string() + ": is not a regular file"},
      {"endless batch", {"-a", "/dev/zero"}, "/dev/zero: is not a regular file"},
      {"batch folder", {"-a", folder_.string()}, folder_.string() + ": is a folder"},
      {"archive FIFO",
       {"--download-archive", fifo.string()},
       fifo.string() + ": is not a regular file"},
      {"endless archive", {"--download-archive", "/dev/zero"}, "/dev/zero: is not a regular file"},
      {"archive link",
       {"--download-archive", archive_link.string()},
       archive_link.string() + ": is a symbolic link"},
      {"archive folder",
       {"--download-archive", folder_.string()},
       folder_.string() + ": is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for every case, so only the default-config case has a configuration file.
    fs::remove_all(default_config.parent_path());
    if (c.fifo_as_default_config) {
      fs::create_directories(default_config.parent_path());
      ASSERT_EQ(mkfifo(default_config.c_str(), 0600), 0);
    }
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", videos(), url});
    ProgramRun run(args, folder_);
    // Each refusal is a usage error, status 2, before the run could hang.
    EXPECT_EQ(run.wait(), 2);
    EXPECT_NE(run.err().find(c.error), std::string::npos) << run.err();
  }
  // No case fetched the page.
  EXPECT_TRUE(site_.requests().empty());
  // The archive behind the refused link is unchanged.
  EXPECT_EQ(read_file(folder_ / "archive.txt"), "pelmora fifo\n");
}

// A line longer than 64 KiB in any of the three files ends the run with the line's
// number, without reading it whole or echoing it; a long address that is not too
// long is shortened in messages.
TEST_F(ScriptingTest, ALineTooLongIsNamedAndAnAddressIsShortenedInMessages) {
  const std::string url = page("long", "Long clip", video(1000));
  // 70 KiB, beyond the 64 KiB limit.
  const std::string huge(70 * 1024, 'x');
  const fs::path file = folder_ / "long.txt";
  write_file(file, "# first\n" + huge + "\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases{
      {"config", {"--config", file.string(), url}, file.string() + ":2: line longer than"},
      {"batch", {"-a", file.string()}, file.string() + ":2: line longer than"},
      {"batch on stdin", {"-a", "-"}, "stdin:2: line longer than"},
      {"archive",
       {"--download-archive", file.string(), url},
       file.string() + ":2: line longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", videos()});
    // The same file is also fed as standard input for the "stdin" case.
    ProgramRun run(args, folder_, -1, file);
    EXPECT_EQ(run.wait(), 2);
    // The limit is given as 65536 bytes.
    EXPECT_NE(run.err().find(c.error + " 65536 bytes"), std::string::npos) << run.err();
    // Under 1000 bytes of stderr: the 70 KiB line was not echoed.
    EXPECT_LT(run.err().size(), 1000u);
  }
  EXPECT_TRUE(site_.requests().empty());

  // 10000 bytes is below the limit, so the line is read as an address.
  write_file(file, std::string(10000, 'y') + "\n");
  ProgramRun shortened({"-q", "-a", file.string(), "-o", videos()}, folder_);
  EXPECT_EQ(shortened.wait(), 6);
  // The address is cut to 199 characters followed by the ellipsis U+2026.
  EXPECT_NE(shortened.err().find(file.string() + ":1: " + std::string(199, 'y') +
                                 "\u2026: not the address of a Pelmora video page"),
            std::string::npos)
      << shortened.err();
  EXPECT_LT(shortened.err().size(), 1000u);
}

// The default configuration file is someone else's when another user owns it or
// anyone may write it: it is ignored with a warning. A file named with --config is
// the user's choice.
TEST_F(ScriptingTest, ADefaultConfigurationThatOthersControlIsIgnoredWithAWarning) {
  // The default file asks for simulation, so a download shows it was ignored.
  const std::string url = page("owned", "Owned clip", video(1000));
  const fs::path config = folder_ / "config" / "pelmora-dl" / "config";
  fs::create_directories(config.parent_path());
  write_file(config, "simulate = true\n");
  struct Case {
    const char* name;
    std::function<bool()> change;  // false when this user cannot make the case
    const char* warning;
  };
  const std::vector<Case> cases{
      {"anyone may write it", [&] { return chmod(config.c_str(), 0666) == 0; },
       "anyone may write it"},
      {"another user owns it",
       [&] { return chmod(config.c_str(), 0644) == 0 && chown(config.c_str(), 65534, 65534) == 0; },
       "another user owns it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.change()) {
      continue;  // only root may give a file away
    }
    fs::remove_all(videos());
    fs::create_directories(videos());
    // Counted first, so each case compares with its own starting number of GETs.
    const std::size_t gets = gets_of("/streams/owned.flv").size();
    ProgramRun run({"-q", "-o", videos(), url}, folder_);
    ASSERT_EQ(run.wait(), 0) << run.err();
    // The warning names the file and the reason, and the run goes on.
    EXPECT_EQ(run.err(), "pelmora-dl: " + config.string() + " is ignored: " + c.warning + "\n");
    EXPECT_EQ(run.out(), videos() + "/Owned clip.flv\n");  // downloaded, not simulated
    EXPECT_EQ(gets_of("/streams/owned.flv").size(), gets + 1);
    fs::remove(videos() + "/Owned clip.flv");

    // Named with --config, the same file is used with no warning.
    ProgramRun named({"-q", "--config", config.string(), "-o", videos(), url}, folder_);
    ASSERT_EQ(named.wait(), 0) << named.err();
    EXPECT_EQ(named.err(), "");
    EXPECT_EQ(named.out(), videos() + "/Owned clip.flv\n");  // simulated
    // No new GET: the named file's simulate took effect.
    EXPECT_EQ(gets_of("/streams/owned.flv").size(), gets + 1);
  }
}

TEST_F(ScriptingTest, CrLfLineEndsAndAHomeFolderInTheConfigurationAreRead) {
  const std::string url = page("crlf", "Crlf clip", video(1000));
  const std::string other = page("other", "Other clip", video(1000));
  const fs::path config = folder_ / "config" / "pelmora-dl" / "config";
  fs::create_directories(config.parent_path());
  fs::create_directories(folder_ / "home" / "Videos");
  // Every line of the file ends in CR LF, and the output folder uses ~.
  write_file(config, "# mine\r\nsimulate = true\r\noutput = ~/Videos\r\n");
  const fs::path archive = folder_ / "archive.txt";
  // An archive entry ending in CR LF must still match the id "crlf".
  write_file(archive, "pelmora crlf\r\n");
  const char* home = std::getenv("HOME");
  const std::string kept_home = home != nullptr ? home : "";
  // The run starts with HOME inside the test folder, and the test's own value is put back at once.
  setenv("HOME", (folder_ / "home").c_str(), 1);
  ProgramRun run({"--download-archive", archive.string(), url, other}, folder_);
  setenv("HOME", kept_home.c_str(), 1);
  ASSERT_EQ(run.wait(), 0) << run.err();
  // ~ became the run's HOME. The path is printed under simulation with no file written.
  EXPECT_EQ(run.out(), (folder_ / "home" / "Videos" / "Other clip.flv").string() + "\n");
  EXPECT_NE(run.err().find(url + ": already downloaded"), std::string::npos) << run.err();
  // The CR at the end of the archive line is not taken for damage.
  EXPECT_EQ(run.err().find("damaged"), std::string::npos) << run.err();
}

// The option names a completion file gives: "--name" in bash and zsh, "-l name" and
// "-s x" in fish.
std::set<std::string> completed_names(const std::string& text, bool fish) {
  // In fish, "-l name" gives "--name" and "-s x" gives "-x". In bash and zsh, an option word must
  // start the text or follow a blank, quote, brace, comma, parenthesis or bar. For example,
  // "'--quiet'" yields "--quiet".
  const std::regex pattern = fish ? std::regex(R"(-([ls]) ([A-Za-z][a-z-]*))")
                                  : std::regex(R"((^|[\s'"{,()|])(--?[A-Za-z][a-z-]*))");
  std::set<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    names.insert(fish ? ((*it)[1] == "l" ? "--" : "-") + (*it)[2].str() : (*it)[2].str());
  }
  return names;
}

TEST(CompletionsTest, EveryShellCompletesEveryOptionAndNoOther) {
  // The program's option names are the ones the completions must match.
  const std::vector<std::string> options = cli_option_names();
  const std::set<std::string> expected(options.begin(), options.end());
  ASSERT_TRUE(expected.contains("--batch-file"));
  struct Case {
    const char* file;
    bool fish;
  };
  for (const Case& c : {Case{"pelmora-dl.bash", false}, Case{"_pelmora-dl", false},
                        Case{"pelmora-dl.fish", true}}) {
    SCOPED_TRACE(c.file);
    const std::string text = read_file(fs::path(PELMORA_COMPLETIONS_DIR) / c.file);
    ASSERT_FALSE(text.empty());
    std::set<std::string> found = completed_names(text, c.fish);
    // Arguments of the shells' own commands, not options of the program.
    for (const char* own : {"-F", "-W", "-d", "-f", "-o", "-s", "-c", "-r", "-x", "-a", "-l"}) {
      if (!expected.contains(own)) {
        found.erase(own);
      }
    }
    // Set equality: no option missing from a file and no extra one.
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
}  // namespace pelmora
