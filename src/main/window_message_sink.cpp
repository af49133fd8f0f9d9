#include "main/window_message_sink.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>

#include "main/error_box.h"
#include "util/display_text.h"

namespace pelmora {
namespace {

// How often a waiting worker looks whether it may stop waiting.
constexpr std::chrono::milliseconds kWaitSlice{10};

}  // namespace

// What a queued box needs; the queued call holds it, so it outlives the sink.
struct WindowMessageSink::State {
  std::atomic<bool> closed{false};
  // Called on the window's thread only.
  Box box;
};

WindowMessageSink::WindowMessageSink(QWidget* parent) : state_(std::make_shared<State>()) {
  state_->box = [parent](const QString& text) { show_error_message(parent, text); };
}

void WindowMessageSink::set_box(Box box) {
  state_->box = std::move(box);
}

void WindowMessageSink::close() {
  state_->closed.store(true, std::memory_order_release);
}

void WindowMessageSink::show_error(const std::string& text) {
  show(text, nullptr);
}

void WindowMessageSink::show_error_unless(
    const std::string& text, const std::shared_ptr<const std::atomic<bool>>& given_up) {
  show(text, given_up);
}

void WindowMessageSink::show(const std::string& text,
                             std::shared_ptr<const std::atomic<bool>> given_up) {
  const std::shared_ptr<State> state = state_;
  // Asked again when the box is due, since the worker may have been given up meanwhile.
  auto wanted = [state, given_up] {
    return !state->closed.load(std::memory_order_acquire) &&
           !(given_up && given_up->load(std::memory_order_acquire));
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || !wanted()) {
    return;
  }
  // Messages quote pages and servers: their control characters never reach the box.
  const QString message = QString::fromStdString(display_text(text, LineBreaks::kKeep));
  if (QThread::currentThread() == app->thread()) {
    // Waiting for a queued call from the window's own thread would wait for itself.
    state->box(message);
    return;
  }
  // The queued call holds the only owner of the promise: the wait below ends when the
  // call has run, and also when the call is dropped unrun at the application's end.
  auto shown = std::make_shared<std::promise<void>>();
  std::future<void> done = shown->get_future();
  QMetaObject::invokeMethod(
      app,
      [state, message, wanted, shown] {
        if (wanted()) {
          state->box(message);
        }
        shown->set_value();
      },
      Qt::QueuedConnection);
  while (done.wait_for(kWaitSlice) != std::future_status::ready && wanted()) {
  }
}

void show_error_message(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical,
                  QCoreApplication::translate("pelmora::WindowMessageSink", "Error"), text,
                  QMessageBox::Ok, box_owner(parent));
  // A page's text in a message is shown as it stands, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace pelmora
