#include "main/directory_edit.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

namespace pelmora {
namespace {
constexpr int kButtonWidth = 18;
}

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
  edit_->setObjectName(QStringLiteral("DirectoryLine"));
  edit_->setReadOnly(true);
  button_->setObjectName(QStringLiteral("BrowseButton"));
  button_->setText(QStringLiteral("..."));
  button_->setToolTip(tr("Select Directory"));
  button_->setFocusPolicy(Qt::NoFocus);
  connect(button_, &QToolButton::clicked, this, &DirectoryEdit::browse);
}

QString DirectoryEdit::text() const {
  return edit_->text();
}

void DirectoryEdit::setText(const QString& text) {
  if (text == edit_->text()) {
    return;
  }
  previous_ = edit_->text();
  edit_->setText(text);
  edit_->setCursorPosition(0);
  emit changed();
}

void DirectoryEdit::undo() {
  if (previous_ == edit_->text()) {
    return;
  }
  // Undoing twice does not come back: the text before stays the restored one.
  const QString restored = previous_;
  edit_->setText(restored);
  edit_->setCursorPosition(0);
  emit changed();
}

void DirectoryEdit::resizeEvent(QResizeEvent*) {
  edit_->setGeometry(0, 0, width() - kButtonWidth, height());
  button_->setGeometry(width() - kButtonWidth, 0, kButtonWidth, height());
}

void DirectoryEdit::browse() {
  const QString folder = QFileDialog::getExistingDirectory(this, tr("Select Directory"), text());
  if (!folder.isEmpty()) {
    setText(QDir::toNativeSeparators(folder));
  }
}

}  // namespace pelmora
