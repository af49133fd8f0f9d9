/*
 * Shows modal error boxes in plain text, owned by the window in front so they are not hidden
 * behind it.
 */
#include "main/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace pelmora {

void show_error_box(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                  box_owner(parent));
  // Error texts can quote stored or received values: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

QWidget* box_owner(QWidget* fallback) {
  // A modal dialog in front owns the box, so the box stacks above it.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    return modal;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = window->windowType();
    // Only a visible ordinary window or dialog with the stay-on-top hint qualifies; the first one
    // found in topLevelWidgets' order wins.
    if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
        (type == Qt::Window || type == Qt::Dialog)) {
      return window;
    }
  }
  return fallback;
}

}  // namespace pelmora
