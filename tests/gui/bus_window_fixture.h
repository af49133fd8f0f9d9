// A main window over the local test site with a session bus of the test's own, for
// the desktop services; skipped where no dbus-daemon can start.
#pragma once

#include <QTableView>
#include <string>

#include "session_bus.h"
#include "window_fixture.h"

namespace pelmora::testing {

class BusWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    if (!bus.running()) {
      GTEST_SKIP() << "no dbus-daemon could start a session bus here";
    }
  }

  // Adds a page whose stream the site sends as given and starts its download.
  void start_download(const std::string& name, Reply stream = {}) {
    Page page;
    page.title = "Clip " + name;
    page.stream = stream;
    const std::size_t before = listed().size();
    add(serve(name, page));
    ASSERT_EQ(listed().size(), before + 1) << shown.join("|").toStdString();
    child<QTableView>(form(), "MainListView")->selectRow(static_cast<int>(before));
    tool_button("StartAdvToolButton")->click();
  }

  // Selects the row and presses Stop.
  void stop_download(int row) {
    child<QTableView>(form(), "MainListView")->selectRow(row);
    tool_button("StopAdvToolButton")->click();
  }

  // A stream whose headers come and then nothing, until the download is stopped.
  static Reply stalled() {
    Reply reply;
    reply.stall = true;
    return reply;
  }

  TestSessionBus bus;
};

}  // namespace pelmora::testing
