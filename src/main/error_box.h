// The application's error box: a modal message box with the error's text and one OK
// button, and the guard that routes an exception out of an event handler into it.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace pelmora {

void show_error_box(QWidget* parent, const QString& text);

// Runs the handler; an exception it throws is shown in the error box instead of
// leaving the event loop.
template <typename Handler>
void report_errors(QWidget* parent, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    show_error_box(parent, QString::fromStdString(error.what()));
  }
}

}  // namespace pelmora
