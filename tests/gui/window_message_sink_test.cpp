// The window's message sink: boxes shown on the window's thread while the reporting
// worker waits, direct on the window's own thread, and waiting workers let go when
// the window closes.
#include "main/window_message_sink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "window_fixture.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using testing::process_until;

TEST(WindowMessageSinkTest, AWorkersMessageIsShownOnTheWindowsThreadWhileTheWorkerWaits) {
  WindowMessageSink sink(nullptr);
  QStringList shown;
  bool on_window_thread = false;
  bool worker_waited = false;
  std::atomic<bool> returned{false};
  sink.set_box([&](const QString& text) {
    if (shown.isEmpty()) {
      on_window_thread = QThread::currentThread() == qApp->thread();
      worker_waited = !returned.load();
    }
    shown.append(text);
  });

  std::thread worker([&] {
    sink.show_error("Error getting flv URL");
    returned = true;
  });
  EXPECT_TRUE(process_until([&] { return returned.load(); }));
  worker.join();
  EXPECT_EQ(shown, QStringList{"Error getting flv URL"});
  EXPECT_TRUE(on_window_thread);
  EXPECT_TRUE(worker_waited);

  // From the window's own thread the box is shown at once.
  sink.show_error("direct");
  EXPECT_EQ(shown.size(), 2);
}

TEST(WindowMessageSinkTest, ClosingLetsWaitingWorkersGoAndDropsLaterMessages) {
  WindowMessageSink sink(nullptr);
  int boxes = 0;
  sink.set_box([&](const QString&) { ++boxes; });

  std::promise<void> returned;
  std::thread worker([&] {
    sink.show_error("never seen");
    returned.set_value();
  });
  std::future<void> done = returned.get_future();
  // No events are processed, so the worker waits until it is let go.
  EXPECT_EQ(done.wait_for(100ms), std::future_status::timeout);
  sink.close();
  EXPECT_EQ(done.wait_for(10s), std::future_status::ready);
  worker.join();

  // Neither the box the worker waited for nor a later one is shown.
  sink.show_error("after close");
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes, 0);
}

TEST(WindowMessageSinkTest, TheBoxShowsAPagesTextAsPlainTextWithoutControls) {
  WindowMessageSink sink(nullptr);
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  // Closes the box once it is up; the deadline closes it in any case.
  QTimer closer;
  const QDeadlineTimer deadline(10000);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box != nullptr && box->isVisible()) {
        text = box->text();
        format = box->textFormat();
        box->accept();
      } else if (box != nullptr && deadline.hasExpired()) {
        box->reject();
      }
    }
  });
  closer.start(10);
  sink.show_error("<b>x</b>\x1b]0;owned\x07\r\nError1");
  EXPECT_EQ(text, "<b>x</b>\nError1");
  EXPECT_EQ(format, Qt::PlainText);
}

}  // namespace
}  // namespace pelmora
