// The Add command of the main window: the typed link becomes a listed item, with the
// page grabbed behind the wait dialog while the window keeps processing its events.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "main/directory_edit.h"
#include "main/main_form.h"
#include "main/proxy_form.h"
#include "main/wait_form.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

// How often the wait for grab_done looks at the flag between events.
constexpr int kGrabPollMs = 10;

}  // namespace

void T_mainForm::set_list_controls_enabled(bool enabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{AddAdvToolButton, SaveAdvDirectoryEdit, AviAdvComboBox,
                                       LinkAdvLUEdit, DownloadAdvComboBox}) {
    control->setEnabled(enabled);
  }
  // The proxy window's check box and four boxes lie on its panel; disabling the panel
  // keeps each box's own state for when it is enabled again.
  if (_proxyForm != nullptr) {
    if (auto* panel = _proxyForm->findChild<QFrame*>(QStringLiteral("AdvPanel1"))) {
      panel->setEnabled(enabled);
    }
  }
}

void T_mainForm::disable_all() {
  set_list_controls_enabled(false);
}

void T_mainForm::enable_all() {
  set_list_controls_enabled(true);
}

void T_mainForm::AddAdvToolButtonClick() {
  // The Enter key of a disabled link box cannot come here, but a queued click could,
  // and so could a handed-over link while an error box of this command is up.
  if (grab_running_ || add_running_) {
    return;
  }
  {
    const QScopedValueRollback running(add_running_, true);
    const std::string link = trim_controls(LinkAdvLUEdit->text().toStdString());
    LinkAdvLUEdit->setText(QString::fromStdString(link));
    // The grab and an autostarted download use the proxy window's values as they are now.
    session_->set_network(network_settings());
    const AddResult added = session_->add(link, *this);
    show_changes();
    enable_buttons();
    if (added.run_id != 0) {
      // As after the Start button: the new download's first texts get through.
      QCoreApplication::processEvents();
    }
  }
  if (!waiting_links_.isEmpty()) {
    QTimer::singleShot(0, this, &T_mainForm::add_next_link);
  }
}

AddChoices T_mainForm::choices() {
  return AddChoices{AviAdvComboBox->currentIndex(), SaveAdvDirectoryEdit->text().toStdString(),
                    HQCheckBox->isChecked(), AutoCheckBox->isChecked()};
}

void T_mainForm::row_added(ItemKey key) {
  select_item(key);
  save_kept_list();
}

void T_mainForm::wait_for_grab(const PageGrab& grab) {
  grab_running_ = true;
  disable_all();
  enable_buttons();

  if (_waitForm != nullptr) {
    _waitForm->set_grab(grab);
  }
  QCoreApplication::processEvents();
  if (_waitForm != nullptr) {
    _waitForm->show();
  }

  // A nested event loop keeps the windows alive; the grab thread's messages and the
  // wait dialog's Stop are handled inside it.
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(kGrabPollMs);
  connect(&poll, &QTimer::timeout, &loop, [&grab, &loop] {
    if (grab.done()) {
      loop.quit();
    }
  });
  poll.start();
  if (!grab.done()) {
    loop.exec();
  }
  poll.stop();
  if (!grab.done()) {
    // The loop ended because the application is quitting: the grab is given up as
    // the wait dialog's Stop would.
    grab.stop();
  }

  if (_waitForm != nullptr) {
    _waitForm->hide();
    // The wait dialog took the keyboard; it goes back to this window, where a desktop
    // without a window manager would leave no window active.
    activateWindow();
  }
  QCoreApplication::processEvents();
  grab_running_ = false;
  enable_all();
}

void T_mainForm::stop_workers(std::chrono::milliseconds at_most) {
  const auto until = std::chrono::steady_clock::now() + at_most;
  workers_deadline_ = std::min(workers_deadline_.value_or(until), until);
  // A worker waiting for its box goes on without it.
  messages_->close();
  // Queued downloads stay queued, so that a kept list brings them back queued.
  session_->close();
  // With nothing running this returns at once. No events are processed here: the
  // other windows may be gone already.
  session_->wait_all(*workers_deadline_);
}

}  // namespace pelmora
