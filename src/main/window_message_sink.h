// The window's message sink: every message of the core becomes an error box shown
// by the window's thread. A worker that reports waits until the user has closed the
// box; the window's own thread shows it directly. Workers share the sink and may
// outlive the window, so it holds no window object and drops everything once closed.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "util/message_sink.h"

class QWidget;

namespace pelmora {

class WindowMessageSink : public MessageSink {
 public:
  // Shows one message and returns when the user has closed it.
  using Box = std::function<void(const QString& text)>;

  // Boxes are owned by parent; the sink must be closed before parent goes.
  explicit WindowMessageSink(QWidget* parent);

  void show_error(const std::string& text) override;
  void show_error_unless(const std::string& text,
                         const std::shared_ptr<const std::atomic<bool>>& given_up) override;

  // Replaces the error box, for tests that record the texts instead. On the window's
  // thread.
  void set_box(Box box);
  // From now on messages are dropped and waiting workers go on without their box:
  // the window is closing, and a worker must not wait for a box that nobody will see.
  void close();

 private:
  struct State;
  void show(const std::string& text, std::shared_ptr<const std::atomic<bool>> given_up);

  std::shared_ptr<State> state_;
};

// The error box: caption "Error", the text, one OK button; modal.
void show_error_message(QWidget* parent, const QString& text);

}  // namespace pelmora
