// The download list kept between runs: off by default, saved in the user's data
// folder when on, brought back with an interrupted download that resumes on Start,
// and read as outside input.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "download/partial_records.h"
#include "list/link_recognition.h"
#include "main/kept_list_file.h"
#include "window_fixture.h"

namespace pelmora {
namespace {

using testing::child;
using testing::process_until;

class KeptListTest : public testing::WindowTest {
 protected:
  KeptListTest() : previous_data_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    reopen();
  }
  ~KeptListTest() override {
    windows.reset();
    qputenv("XDG_DATA_HOME", previous_data_);
  }

  // Ends the program's run and starts the next one, with the same settings and data;
  // the list file is written in between when a text is given.
  void reopen(const std::optional<QByteArray>& list = std::nullopt) {
    windows.reset();
    if (list) {
      write_list(*list);
    }
    windows = std::make_unique<ApplicationWindows>(store, secrets);
    form().set_error_box([this](const QString& text) { shown.append(text); });
    child<DirectoryEdit>(form(), "SaveAdvDirectoryEdit")
        ->setText(QString::fromStdString(folder.path()));
  }

  QString list_path() const { return KeptListFile::path_in(data.path()); }

  void write_list(const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(list_path()).absolutePath()));
    QFile file(list_path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QCheckBox* keep_box() { return child<QCheckBox>(form(), "KeepListCheckBox"); }

  // Selects the row and presses Start.
  void start(int row) {
    child<QTableView>(form(), "MainListView")->selectRow(row);
    tool_button("StartAdvToolButton")->click();
  }

  QTemporaryDir data;

 private:
  QByteArray previous_data_;
};

TEST_F(KeptListTest, AnInterruptedDownloadComesBackStoppedAndResumes) {
  EXPECT_FALSE(keep_box()->isChecked());
  keep_box()->click();

  // One video is downloaded whole; the other's stream stops sending at 2,000 of its
  // 5,000 bytes.
  Page done;
  done.title = "Done clip";
  add(serve("done", done));
  start(0);
  ASSERT_TRUE(process_until([&] { return item(0).status() == kStatusFinished; }));
  const std::string done_file = folder.file(item(0).filename);

  Page cut;
  cut.title = "Cut clip";
  cut.stream.headers = {{"ETag", "\"v1\""}};
  cut.stream.stall_after = 2000;
  add(serve("cut", cut));
  start(1);
  ASSERT_TRUE(process_until([&] { return cell(1, ItemListModel::kProgress) == "40%"; }));

  // The program ends while the download runs.
  reopen();
  testing::Reply whole;
  whole.generated_size = 5000;
  whole.content_type = "video/mp4";
  whole.headers = {{"ETag", "\"v1\""}};
  site.on("/v/cut.mp4", whole);

  ASSERT_EQ(listed().size(), 2u);
  EXPECT_TRUE(keep_box()->isChecked());
  EXPECT_EQ(cell(0, ItemListModel::kVideo), "Done clip");
  EXPECT_EQ(cell(0, ItemListModel::kProgress), "100%");
  EXPECT_EQ(item(0).status(), kStatusFinished);
  EXPECT_EQ(folder.file(item(0).filename), done_file);
  EXPECT_EQ(cell(1, ItemListModel::kVideo), "Cut clip");
  // It shows the share of its file on disk, which Start resumes from.
  EXPECT_EQ(cell(1, ItemListModel::kProgress), "40%");
  EXPECT_EQ(listed().at(1).progress.reason, "stopped");
  EXPECT_EQ(item(1).status(), kStatusReady);
  EXPECT_TRUE(item(1).partial_kept);

  // Start resumes the same temporary file from the bytes on disk.
  const std::string temporary = folder.file(item(1).filenamet);
  start(1);
  ASSERT_TRUE(process_until([&] { return item(1).status() == kStatusFinished; }));
  const auto gets = site.requests_for("/v/cut.mp4");
  ASSERT_FALSE(gets.empty());
  EXPECT_EQ(gets.back().range, "bytes=2000-");
  EXPECT_EQ(gets.back().if_range, "\"v1\"");
  EXPECT_EQ(testing::read_file(folder.file(item(1).filename)),
            testing::TestSite::generated_body(5000));
  EXPECT_FALSE(std::filesystem::exists(temporary));
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

TEST_F(KeptListTest, AQueuedDownloadComesBackQueuedAndStartsThroughTheQueue) {
  keep_box()->click();
  form().session().set_parallel_limit(1);
  Page running;
  running.title = "Running clip";
  running.stream.stall_after = 2000;
  add(serve("running", running));
  Page waiting;
  waiting.title = "Waiting clip";
  add(serve("waiting", waiting));
  start(0);
  ASSERT_TRUE(process_until([&] { return cell(0, ItemListModel::kProgress) == "40%"; }));
  start(1);
  ASSERT_TRUE(process_until([&] { return cell(1, ItemListModel::kProgress) == "Queued"; }));
  EXPECT_EQ(item(1).status(), kStatusDownloading);

  // The program ends: the running download stops, the queued one stays queued, and the
  // next run's queue starts it without a Start.
  reopen();
  ASSERT_EQ(listed().size(), 2u);
  EXPECT_EQ(item(0).state, ItemState::kStopped);
  ASSERT_TRUE(process_until([&] { return item(1).state == ItemState::kFinished; }));
  EXPECT_EQ(testing::read_file(folder.file(item(1).filename)),
            testing::TestSite::generated_body(5000));
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

TEST_F(KeptListTest, WithTheOptionOffEveryStartIsEmptyAndTurningItOffDeletesTheList) {
  add(serve("plain"));
  ASSERT_EQ(listed().size(), 1u);
  EXPECT_FALSE(QFile::exists(list_path()));
  reopen();
  EXPECT_EQ(listed().size(), 0u);

  keep_box()->click();
  add(serve("kept"));
  EXPECT_TRUE(QFile::exists(list_path()));
  // It names the user's videos and folders: nobody else may read it.
  EXPECT_EQ(QFile::permissions(list_path()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  keep_box()->click();
  EXPECT_FALSE(QFile::exists(list_path()));
  reopen();
  EXPECT_EQ(listed().size(), 0u);
  EXPECT_FALSE(keep_box()->isChecked());
}

TEST_F(KeptListTest, ABrokenListLoadsNothing) {
  keep_box()->click();
  for (const QByteArray& text :
       {QByteArray("{\"items\": [{\"title\": \"cut off"), QByteArray("\xff\xfe\x00garbage", 10),
        QByteArray("[1, 2, 3]"), QByteArray("{\"items\": {\"title\": \"not a list\"}}"),
        QByteArray("{\"items\": [null, 7, \"text\", []]}")}) {
    SCOPED_TRACE(text.toStdString());
    reopen(text);
    EXPECT_EQ(listed().size(), 0u);
    EXPECT_EQ(form().list_model()->rowCount(), 0);
  }
  // The next save replaces the broken file with a sound one.
  add(serve("after"));
  reopen();
  EXPECT_EQ(listed().size(), 1u);
}

TEST_F(KeptListTest, AHostileListLoadsOnlyItsSoundItemsAndTouchesNoFile) {
  keep_box()->click();
  // A file of the user's that has the form of a temporary name; no record of the
  // program names it.
  const std::string users = folder.file("abcdefgh.flv");
  std::ofstream(users) << "the user's own";
  const QJsonObject sound{{"link", "http://www.pelmora.com/videos/a"},
                          {"title", "T"},
                          {"server", kPelmoraServer},
                          {"status", kStatusReady},
                          {"filename", "T"},
                          {"saveto", QString::fromStdString(folder.path())},
                          {"size", 10},
                          {"filenamet", "abcdefgh.flv"},
                          {"partial_kept", true}};
  const auto changed = [&sound](const char* link, const char* name, const QJsonValue& value) {
    QJsonObject item = sound;
    item.insert(QStringLiteral("link"),
                QStringLiteral("http://www.pelmora.com/videos/") + QString::fromLatin1(link));
    item.insert(QString::fromLatin1(name), value);
    return item;
  };
  const QJsonArray items{sound,
                         changed("a", "size", 20),  // its link is listed already
                         changed("b", "filename", "../escape"),
                         changed("c", "status", 3),
                         changed("d", "server", 1),
                         changed("e", "size", "big"),
                         changed("f", "format", 11),
                         changed("g", "title", ""),
                         changed("h", "size", 1.5),
                         changed("i", "partial_kept", "yes")};
  reopen(QJsonDocument(QJsonObject{{"items", items}}).toJson());

  ASSERT_EQ(listed().size(), 1u);
  EXPECT_EQ(item(0).link, "http://www.pelmora.com/videos/a");
  EXPECT_FALSE(item(0).partial_kept);
  EXPECT_TRUE(item(0).filenamet.empty());
  child<QTableView>(form(), "MainListView")->selectRow(0);
  tool_button("RemoveAdvToolButton")->click();
  EXPECT_EQ(listed().size(), 0u);
  EXPECT_EQ(testing::read_file(users), "the user's own");
}

TEST_F(KeptListTest, AListThatNamesAFileOutsideTheFolderOrAUsersFileNeverTouchesIt) {
  keep_box()->click();
  testing::TempFolder elsewhere;
  elsewhere.write("abcdefgh.flv", "the user's file elsewhere");
  folder.write("abcdefgh.flv", "the user's own");
  const std::string up =
      "../" + std::filesystem::path(elsewhere.path()).filename().string() + "/abcdefgh.flv";
  const std::vector<std::pair<std::string, std::string>> named{
      {"up", up}, {"absolute", elsewhere.file("abcdefgh.flv")}, {"users", "abcdefgh.flv"}};
  QJsonArray items;
  for (const auto& [name, filenamet] : named) {
    const std::string link = serve(name);
    items.append(QJsonObject{
        {"link", QString::fromStdString(link)},
        {"url", QString::fromStdString(site.http_url("cdn.pelmora.com", "/v/" + name + ".mp4"))},
        {"title", QString::fromStdString(name)},
        {"server", kPelmoraServer},
        {"state", "stopped"},
        {"filename", QString::fromStdString(name)},
        {"saveto", QString::fromStdString(folder.path())},
        {"size", 5000},
        {"filenamet", QString::fromStdString(filenamet)},
        {"partial_kept", true},
        {"validator", "\"v1\""},
        {"stated_length", 5000}});
  }
  reopen(QJsonDocument(QJsonObject{{"items", items}}).toJson());

  // Each comes back without the file, saying it was left alone.
  ASSERT_EQ(listed().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(item(i).partial_kept);
    EXPECT_EQ(listed().at(i).progress.reason, kForeignPartialNote);
  }
  // Start downloads into a new file; Remove deletes nothing of the user's.
  for (int row = 0; row < 3; ++row) {
    start(row);
    ASSERT_TRUE(process_until([&] { return item(row).status() == kStatusFinished; }));
    EXPECT_EQ(testing::read_file(folder.file(item(row).filename)),
              testing::TestSite::generated_body(5000));
  }
  // The window's rows follow the items on its own thread: Remove is offered once they
  // show the end.
  ASSERT_TRUE(process_until([&] {
    return cell(0, ItemListModel::kProgress) == "100%" &&
           cell(1, ItemListModel::kProgress) == "100%" &&
           cell(2, ItemListModel::kProgress) == "100%";
  }));
  for (int row = 2; row >= 0; --row) {
    child<QTableView>(form(), "MainListView")->selectRow(row);
    tool_button("RemoveAdvToolButton")->click();
  }
  EXPECT_EQ(listed().size(), 0u);
  EXPECT_EQ(elsewhere.read("abcdefgh.flv"), "the user's file elsewhere");
  EXPECT_EQ(folder.read("abcdefgh.flv"), "the user's own");
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

}  // namespace
}  // namespace pelmora
