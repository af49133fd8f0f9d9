// The window's message sink: every message of the core becomes an error box shown
// by the window's thread. A worker that reports waits until the user has closed the
// box; the window's own thread shows it directly.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <string>

#include "util/message_sink.h"

class QWidget;

namespace pelmora {

class WindowMessageSink : public MessageSink {
 public:
  // Shows one message and returns when the user has closed it.
  using Box = std::function<void(const QString& text)>;

  // Lives on the calling (the window's) thread; boxes are owned by parent.
  explicit WindowMessageSink(QWidget* parent);

  void show_error(const std::string& text) override;

  // Replaces the error box, for tests that record the texts instead.
  void set_box(Box box) { box_ = std::move(box); }
  // From now on messages are dropped: the window is closing, and a worker must not
  // wait for a box that nobody will see.
  void close() { closed_.store(true, std::memory_order_release); }
  // Lets go every worker that waits for a box that was not shown yet, without
  // showing it. On the window's thread, after close().
  void release_waiting();

 private:
  void show_now(const QString& text);

  // Belongs to the window's thread, so calls queued to it run there.
  QObject receiver_;
  Box box_;
  std::atomic<bool> closed_{false};
};

// The error box: caption "Error", the text, one OK button; modal.
void show_error_message(QWidget* parent, const QString& text);

}  // namespace pelmora
