/*
 * Lays out a read-only line and a fixed-width browse button side by side, and sends focus and the
 * opening keys of the line to the folder chooser. It keeps the text shown before the latest change
 * so that undo can bring it back. The chooser's result goes through setText, so a change from the
 * chooser or from the program alike updates previous_ and emits changed.
 */
#include "main/directory_edit.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace pelmora {
namespace {
// resizeEvent gives the line the rest of the box's width.
constexpr int kButtonWidth = 18;
}

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
  edit_->setObjectName(QStringLiteral("DirectoryLine"));
  edit_->setReadOnly(true);
  edit_->installEventFilter(this);
  button_->setObjectName(QStringLiteral("BrowseButton"));
  button_->setText(QStringLiteral("..."));
  button_->setToolTip(tr("Select Directory"));
  // The line takes the focus that reaches the box, from a label's mnemonic too.
  setFocusProxy(edit_);
  connect(button_, &QToolButton::clicked, this, &DirectoryEdit::browse);
}

void DirectoryEdit::set_accessible_names(const QString& line, const QString& button) {
  edit_->setAccessibleName(line);
  edit_->setAccessibleDescription(tr("Enter, Space, F4 or Alt+Down chooses another folder"));
  button_->setAccessibleName(button);
}

bool DirectoryEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // With no modifier or only the keypad one, Return, Enter, Space and F4 open the chooser; with
    // Alt alone only Down does, and any other key or modifier passes on.
    const bool opens =
        (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            ? (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
               key->key() == Qt::Key_Space || key->key() == Qt::Key_F4)
            : (key->modifiers() == Qt::AltModifier && key->key() == Qt::Key_Down);
    if (opens) {
      browse();
      // Consumed, so the line never handles the key itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString DirectoryEdit::text() const {
  return edit_->text();
}

void DirectoryEdit::setText(const QString& text) {
  // Setting the same text keeps previous_ and emits nothing.
  if (text == edit_->text()) {
    return;
  }
  previous_ = edit_->text();
  edit_->setText(text);
  // With the cursor at the start, a long path shows its beginning.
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
  // Opens in the shown folder; a cancelled chooser gives an empty string, which leaves the text
  // unchanged.
  const QString folder = QFileDialog::getExistingDirectory(this, tr("Select Directory"), text());
  if (!folder.isEmpty()) {
    // Shown with the platform's separators, for example backslashes on Windows.
    setText(QDir::toNativeSeparators(folder));
  }
}

}  // namespace pelmora
