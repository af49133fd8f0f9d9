// A main window with its three windows over a local test site: a save folder and a
// settings store of its own, error boxes recorded instead of shown, and helpers that
// serve Pelmora pages and run the Add command as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <memory>
#include <string>

#include "child_widget.h"
#include "main/application_windows.h"
#include "main/directory_edit.h"
#include "main/item_list_model.h"
#include "memory_secret_store.h"
#include "process_until.h"
#include "sample_page.h"
#include "settings/settings_store.h"
#include "temp_folder.h"
#include "test_site.h"

namespace pelmora::testing {

// What a served video page holds and how the site sends it.
struct VideoPage {
  std::string title = "Funny cat";
  std::int64_t stream_size = 5000;  // of the standard stream
  std::int64_t hd_size = -1;        // of the HD stream; none when negative
  Reply stream;                     // how the standard stream is sent; its size is set here
  std::chrono::milliseconds page_delay{0};
  // The page's headers come, then nothing until the client leaves.
  bool page_stalls = false;
};

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    windows = std::make_unique<ApplicationWindows>(store, secrets);
    form().set_error_box([this](const QString& text) { shown.append(text); });
    child<DirectoryEdit>(form(), "SaveAdvDirectoryEdit")
        ->setText(QString::fromStdString(folder.path()));
  }

  T_mainForm& form() { return windows->_mainForm; }

  using Page = VideoPage;

  // Serves a video page at /videos/NAME with its streams and returns its address.
  std::string serve(const std::string& name, Page page = {}) {
    SamplePage sample;
    sample.title = page.title;
    const std::string stream = site.http_url("cdn.pelmora.com", "/v/" + name + ".mp4");
    sample.streams = {{"480p", escaped(stream)}};
    page.stream.generated_size = page.stream_size;
    page.stream.content_type = "video/mp4";
    site.on("/v/" + name + ".mp4", page.stream);
    if (page.hd_size >= 0) {
      const std::string hd = site.http_url("cdn.pelmora.com", "/v/" + name + "-hd.mp4");
      sample.streams.emplace_back("720p", escaped(hd));
      Reply hd_reply;
      hd_reply.generated_size = page.hd_size;
      hd_reply.content_type = "video/mp4";
      site.on("/v/" + name + "-hd.mp4", hd_reply);
    }
    Reply reply = html(make_pelmora_page(sample));
    reply.delay = page.page_delay;
    reply.stall = page.page_stalls;
    site.on("/videos/" + name, reply);
    return site.http_url("www.pelmora.com", "/videos/" + name);
  }

  // Types the text into the link box and presses Add; returns when the command ended.
  void add(const std::string& typed) {
    child<QLineEdit>(form(), "LinkAdvLUEdit")->setText(QString::fromStdString(typed));
    tool_button("AddAdvToolButton")->click();
  }

  // The main window's tool buttons and pop-up entries, by their names.
  QToolButton* tool_button(const char* name) { return child<QToolButton>(form(), name); }
  QAction* menu_entry(const char* name) { return child<QAction>(form(), name); }

  // The listed items, in list order, as the session has them now.
  std::vector<ItemView> listed() { return form().session().items(); }
  TItem item(std::size_t index) { return listed().at(index).item; }
  // Lists an item made elsewhere (as a kept list brings it back), selects its row and
  // returns its key.
  ItemKey list_item(const TItem& made) {
    form().list_items({ItemView{0, made, {}}});
    child<QTableView>(form(), "MainListView")->selectRow(static_cast<int>(listed().size()) - 1);
    return listed().back().key;
  }

  QString cell(int row, int column) {
    const QAbstractItemModel* model = form().list_model();
    return model->data(model->index(row, column)).toString();
  }

  TestSite site;
  TempFolder folder;
  QTemporaryDir config;
  SettingsStore store{config.path()};
  MemorySecretStore secrets;
  std::unique_ptr<ApplicationWindows> windows;
  QStringList shown;
};

}  // namespace pelmora::testing
