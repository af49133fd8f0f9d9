// The application's error box: a modal message box with the error's text and one OK
// button, and the guard that routes an exception out of an event handler into it.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace pelmora {

void show_error_box(QWidget* parent, const QString& text);

// The window a message box belongs to: the modal dialog in front, else a window of
// the program that stays on top (the wait dialog during an Add), else `fallback`. A
// box owned by it shows above it instead of hidden behind it.
QWidget* box_owner(QWidget* fallback);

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
