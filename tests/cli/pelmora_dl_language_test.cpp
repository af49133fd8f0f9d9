// pelmora-dl in the user's language: German where the environment asks for it, the
// texts of before in an English or C locale, and --help laid out for the terminal.
#include <locale.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "util/display_text.h"

namespace pelmora {
namespace {

using cli_testing::lines_of;
using cli_testing::PelmoraDlTest;
using cli_testing::ProgramRun;
using testing::Reply;

// The variables that choose the language, set for the runs of one scope (an empty
// value removes the variable) and put back as they were after it.
class LanguageEnvironment {
 public:
  explicit LanguageEnvironment(const std::map<std::string, std::string>& values) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "COLUMNS"}) {
      const char* value = std::getenv(name);
      saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      const auto wanted = values.find(name);
      set(name, wanted != values.end() && !wanted->second.empty()
                    ? std::optional<std::string>(wanted->second)
                    : std::nullopt);
    }
  }
  ~LanguageEnvironment() {
    for (const auto& [name, value] : saved_) {
      set(name, value);
    }
  }
  LanguageEnvironment(const LanguageEnvironment&) = delete;
  LanguageEnvironment& operator=(const LanguageEnvironment&) = delete;

 private:
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

bool locale_available(const char* name) {
  const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  if (locale == nullptr) {
    return false;
  }
  freelocale(locale);
  return true;
}

class PelmoraDlLanguageTest : public PelmoraDlTest {
 protected:
  // A page whose stream the site does not have, and an address of another site.
  std::vector<std::string> failing_addresses() {
    Reply missing;
    missing.status = 404;
    return {page("gone", "Gone clip", missing), "https://example.com/watch?v=1"};
  }
};

TEST_F(PelmoraDlLanguageTest, SpeaksGermanWhenTheEnvironmentAsksForIt) {
  std::vector<std::map<std::string, std::string>> environments{
      {{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}},
      {{"LANGUAGE", "de_AT:de"}, {"LANG", "C.UTF-8"}},
  };
  // The locale itself names the language where the system has it.
  if (locale_available("de_DE.UTF-8")) {
    environments.push_back({{"LANG", "de_DE.UTF-8"}});
    environments.push_back({{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}});
  }
  for (const auto& environment : environments) {
    SCOPED_TRACE(environment.begin()->first + "=" + environment.begin()->second);
    const LanguageEnvironment language(environment);

    ProgramRun help({"--help"}, folder_);
    ASSERT_EQ(help.wait(), 0);
    EXPECT_NE(help.out().find("Aufruf: pelmora-dl [OPTIONEN] [URL...]\n"), std::string::npos)
        << help.out();
    EXPECT_NE(help.out().find("  -q,--quiet                  keine Fortschrittsanzeige\n"),
              std::string::npos)
        << help.out();

    ProgramRun usage({"--proxy", "nohost", "https://www.pelmora.com/videos/a"}, folder_);
    EXPECT_EQ(usage.wait(), 2);
    EXPECT_EQ(usage.err(),
              "pelmora-dl: --proxy: muss die Form HOST:PORT haben\n"
              "Aufruf: pelmora-dl [OPTIONEN] URL...  (siehe pelmora-dl --help)\n");

    const std::vector<std::string> addresses = failing_addresses();
    ProgramRun failed({"-o", videos(), addresses[0], addresses[1]}, folder_);
    EXPECT_EQ(failed.wait(), 1);
    const std::string err = failed.err();
    EXPECT_NE(err.find("Gone clip [                    ] Fehler"), std::string::npos) << err;
    EXPECT_NE(err.find(" fehlgeschlagen\n"), std::string::npos) << err;
    EXPECT_NE(err.find("https://example.com/watch?v=1: keine Adresse einer Pelmora-Videoseite\n"),
              std::string::npos)
        << err;
  }
}

// The reasons come from the core as patterns with figures; pelmora-dl words them in the
// user's language on the terminal and keeps them English in the JSON events.
TEST_F(PelmoraDlLanguageTest, SaysWhyADownloadFailedInGermanAndKeepsTheJsonEnglish) {
  const LanguageEnvironment language({{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}});
  Reply stalls = video(1 << 20);
  stalls.stall_after = 4096;
  const std::string web = page("web", "Web clip", testing::html("<html>oops</html>"));
  const std::string stalled = page("stalls", "Stalled clip", stalls);
  const std::vector<std::string> quick{"-q", "--stall-timeout", "1", "--retries", "0",
                                       "-o", videos()};

  std::vector<std::string> args = quick;
  args.push_back(web);
  ProgramRun refused(args, folder_);
  EXPECT_EQ(refused.wait(), 5);
  EXPECT_EQ(lines_of(refused.err()).back(),
            "Web clip: der Server sandte eine Webseite, kein Video");

  args = quick;
  args.push_back(stalled);
  ProgramRun cut(args, folder_);
  EXPECT_EQ(cut.wait(), 4);
  EXPECT_EQ(lines_of(cut.err()).back(), "Stalled clip: seit 1 s keine Daten");

  ProgramRun missing({"-o", (folder_ / "missing").string(), web}, folder_);
  EXPECT_EQ(missing.wait(), 3);
  EXPECT_EQ(missing.err(), "pelmora-dl: in " + (folder_ / "missing").string() +
                               " kann nicht gespeichert werden: Ordner nicht gefunden\n");

  ProgramRun json(
      {"--progress=json", "--stall-timeout", "1", "--retries", "0", "-o", videos(), stalled},
      folder_);
  EXPECT_EQ(json.wait(), 4);
  EXPECT_NE(json.err().find("\"reason\":\"stalled for 1 s\""), std::string::npos) << json.err();
}

TEST_F(PelmoraDlLanguageTest, KeepsItsEnglishTextsInAnEnglishOrCLocale) {
  const std::vector<std::map<std::string, std::string>> environments{
      {},
      {{"LC_ALL", "C"}},
      {{"LANGUAGE", "de"}, {"LC_ALL", "C"}},  // LANGUAGE counts only beside a real locale
      {{"LANG", "C.UTF-8"}},
      {{"LANGUAGE", "en"}, {"LANG", "C.UTF-8"}},
  };
  for (const auto& environment : environments) {
    SCOPED_TRACE(environment.empty() ? "(none)" : environment.rbegin()->second);
    const LanguageEnvironment language(environment);

    ProgramRun help({"--help"}, folder_);
    ASSERT_EQ(help.wait(), 0);
    const std::vector<std::string> lines = lines_of(help.out());
    ASSERT_GE(lines.size(), 8u) << help.out();
    EXPECT_EQ(lines[0], "Downloads Pelmora videos from their page addresses.");
    EXPECT_EQ(lines[1], "Usage: pelmora-dl [OPTIONS] [URL...]");
    EXPECT_EQ(lines[3], "Positionals:");
    EXPECT_EQ(lines[7], "  -h,--help                   Print this help message and exit");
    EXPECT_NE(help.out().find("\n  --stall-timeout SECONDS     fail a transfer that moves fewer "
                              "than 1,024 bytes in this many seconds (default 30)\n"),
              std::string::npos)
        << help.out();

    ProgramRun usage({}, folder_);
    EXPECT_EQ(usage.wait(), 2);
    EXPECT_EQ(usage.err(),
              "pelmora-dl: URL or --batch-file is required\n"
              "Usage: pelmora-dl [OPTIONS] URL...  (see pelmora-dl --help)\n");

    const std::vector<std::string> addresses = failing_addresses();
    ProgramRun failed({"-o", videos(), addresses[0], addresses[1]}, folder_);
    EXPECT_EQ(failed.wait(), 1);
    const std::string err = failed.err();
    EXPECT_NE(err.find("Gone clip [                    ] Failed"), std::string::npos) << err;
    EXPECT_NE(err.find(" failed\n"), std::string::npos) << err;
    EXPECT_NE(err.find("https://example.com/watch?v=1: not the address of a Pelmora video page\n"),
              std::string::npos)
        << err;
  }
}

// --help with every line break inside a description (a break followed by the
// indentation of the description column) turned into a blank.
std::string unwrapped(const std::string& help) {
  const std::string indented_break = "\n" + std::string(30, ' ');
  std::string joined;
  std::size_t from = 0;
  for (std::size_t at = help.find(indented_break); at != std::string::npos;
       at = help.find(indented_break, from)) {
    joined.append(help, from, at - from).push_back(' ');
    from = at + indented_break.size();
  }
  joined.append(help, from);
  return joined;
}

// A line whose description starts at the description column.
bool in_description_column(const std::string& line) {
  return line.size() > 30 && line.compare(28, 2, "  ") == 0 && line[30] != ' ';
}

// Lines of at most `width` columns (a longer one holds a single word), each filled
// as far as the next line's first word allows.
void expect_lines_within(const std::string& help, std::size_t width) {
  const std::vector<std::string> lines = lines_of(help);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t text = line.find_first_not_of(' ');
    EXPECT_TRUE(display_width(line) <= width || line.find(' ', text) == std::string::npos) << line;
    EXPECT_FALSE(line.ends_with(" ")) << line;
    if (i + 1 < lines.size() && in_description_column(line) &&
        in_description_column(lines[i + 1]) && lines[i + 1].starts_with(std::string(30, ' '))) {
      const std::string next_word = lines[i + 1].substr(30, lines[i + 1].find(' ', 30) - 30);
      EXPECT_GT(display_width(line) + 1 + display_width(next_word), width)
          << "broken early: " << line;
    }
  }
}

TEST_F(PelmoraDlLanguageTest, HelpWrapsAtTheGivenWidthBetweenWords) {
  std::string whole;
  {
    const LanguageEnvironment language({});
    ProgramRun help({"--help"}, folder_);
    ASSERT_EQ(help.wait(), 0);
    whole = help.out();
  }
  for (const std::string width : {"60", "80", "132"}) {
    SCOPED_TRACE(width);
    const LanguageEnvironment language({{"COLUMNS", width}});
    ProgramRun help({"--help"}, folder_);
    ASSERT_EQ(help.wait(), 0);
    expect_lines_within(help.out(), std::stoul(width));
    // Only line breaks took the place of blanks: no word was cut or lost.
    EXPECT_EQ(unwrapped(help.out()), unwrapped(whole));
  }
  // German words are counted by their characters, not their bytes: no line breaks
  // early for its umlauts.
  const LanguageEnvironment german({{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}, {"COLUMNS", "70"}});
  ProgramRun help({"--help"}, folder_);
  ASSERT_EQ(help.wait(), 0);
  expect_lines_within(help.out(), 70);
}

}  // namespace
}  // namespace pelmora
