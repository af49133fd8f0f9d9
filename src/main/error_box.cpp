#include "main/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace pelmora {

void show_error_box(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QApplication::applicationName(), text, QMessageBox::Ok);
}

}  // namespace pelmora
