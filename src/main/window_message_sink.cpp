#include "main/window_message_sink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QThread>

namespace pelmora {

WindowMessageSink::WindowMessageSink(QWidget* parent)
    : box_([parent](const QString& text) { show_error_message(parent, text); }) {}

void WindowMessageSink::show_error(const std::string& text) {
  if (closed_.load(std::memory_order_acquire)) {
    return;
  }
  const QString message = QString::fromStdString(text);
  if (QThread::currentThread() == receiver_.thread()) {
    // A blocking queued call from the window's own thread would wait for itself.
    show_now(message);
    return;
  }
  QMetaObject::invokeMethod(
      &receiver_, [this, message] { show_now(message); }, Qt::BlockingQueuedConnection);
}

void WindowMessageSink::release_waiting() {
  // Deleting a queued call wakes the worker that waits for it.
  QCoreApplication::removePostedEvents(&receiver_, QEvent::MetaCall);
}

void WindowMessageSink::show_now(const QString& text) {
  if (!closed_.load(std::memory_order_acquire)) {
    box_(text);
  }
}

void show_error_message(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace pelmora
