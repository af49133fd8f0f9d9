// The main window's keys and dropped links: Delete, Enter and the paste key on the
// list, a double click on a row, and links that arrive by drag and drop, from the
// clipboard or from a program started later.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "main/link_drop.h"
#include "main/main_form.h"

namespace pelmora {

bool T_mainForm::list_key(const QKeyEvent& key) {
  if (key.matches(QKeySequence::Paste)) {
    const QString link = carried_link(QGuiApplication::clipboard()->mimeData());
    if (!link.isEmpty() && !grab_running_) {
      add_link(link);
    }
    return true;
  }
  if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier) {
    return false;
  }
  switch (key.key()) {
    case Qt::Key_Delete:
      RemoveAdvToolButtonClick();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      MainListViewDblClick();
      return true;
    default:
      return false;
  }
}

void T_mainForm::MainListViewDblClick() {
  const std::optional<ItemView> item = selected_item();
  if (!item) {
    return;
  }
  if (item->item.status() == kStatusFinished) {
    PlayAdvToolButtonClick();
  } else if (item->item.status() == kStatusReady) {
    StartAdvToolButtonClick();
  }
}

void T_mainForm::add_link(const QString& link) {
  // The link takes the box's whole text, never mixing with the hint or a half-typed
  // address, in the colour of typed text.
  LinkAdvLUEditEnter();
  LinkAdvLUEdit->setText(link);
  // The Add command waits for its grab in an event loop of its own; run from inside a
  // drop, it would hold the window system's drag until the page had arrived.
  QTimer::singleShot(0, this, [this] {
    if (!grab_running_) {
      AddAdvToolButtonClick();
    }
  });
}

void T_mainForm::add_links(const QStringList& links) {
  waiting_links_ += links;
  // Like a drop, the links are added from the event loop, never inside the caller.
  QTimer::singleShot(0, this, &T_mainForm::add_next_link);
}

void T_mainForm::add_next_link() {
  // The Add command that runs now takes up the next link when it ends.
  if (add_running_ || grab_running_ || waiting_links_.isEmpty()) {
    return;
  }
  // The Add command takes its save folder and autostart from the controls, which a
  // window that was never activated has not loaded yet.
  if (!loaded_) {
    FormActivate();
  }
  LinkAdvLUEditEnter();
  LinkAdvLUEdit->setText(waiting_links_.takeFirst());
  AddAdvToolButtonClick();
}

}  // namespace pelmora
