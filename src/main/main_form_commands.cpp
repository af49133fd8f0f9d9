// The list commands of the main window: Start, Stop, Remove, Play and Browse on the
// selected row, "Open Video" on the save folder, "Video Info", and "Start all", "Stop
// all" and "Retry failed" on every row.
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTableView>
#include <QUrl>

#include "list/enable_buttons.h"
#include "main/desktop_actions.h"
#include "main/directory_edit.h"
#include "main/error_box.h"
#include "main/info_form.h"
#include "main/item_list_model.h"
#include "main/main_form.h"

namespace pelmora {
namespace {

QString text_of(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void T_mainForm::StartAdvToolButtonClick() {
  const ItemKey key = selected_key();
  if (key == 0 || grab_running_) {
    return;
  }
  session_->set_network(network_settings());
  session_->start(key);
  show_changes();
  enable_buttons();
  QCoreApplication::processEvents();
}

void T_mainForm::StopAdvToolButtonClick() {
  const ItemKey key = selected_key();
  if (key == 0) {
    return;
  }
  session_->stop(key);
  show_changes();
  enable_buttons();
}

void T_mainForm::start_every(bool (*wanted)(const TItem& item)) {
  // Like Start, held back while a grab fills the list's last element.
  if (grab_running_) {
    return;
  }
  session_->set_network(network_settings());
  for (const ItemView& view : session_->items()) {
    if (pelmora::enable_buttons(view.item).start && wanted(view.item)) {
      session_->start(view.key);
    }
  }
  show_changes();
  enable_buttons();
  QCoreApplication::processEvents();
}

void T_mainForm::StartAllItemClick() {
  start_every([](const TItem&) { return true; });
}

void T_mainForm::RetryFailedItemClick() {
  // Start on a failed item resumes the temporary file its last run left.
  start_every([](const TItem& item) { return item.state == ItemState::kFailed; });
}

void T_mainForm::StopAllItemClick() {
  session_->stop_all();
  show_changes();
  enable_buttons();
}

void T_mainForm::RemoveAdvToolButtonClick() {
  const int row = selected_row();
  // A downloading item is not removed: its thread still writes into it.
  if (row < 0 || grab_running_ || !session_->remove(selected_key())) {
    return;
  }
  show_changes();
  // The selected place stays selected and now shows the next item; removing the last
  // row leaves none selected, where the view would select the row above.
  if (row < model_->rowCount()) {
    MainListView->selectRow(row);
  } else {
    MainListView->clearSelection();
  }
  MainListView->viewport()->update();
  enable_buttons();
  save_kept_list();
}

void T_mainForm::PlayAdvToolButtonClick() {
  const std::optional<ItemView> item = selected_item();
  if (!item) {
    return;
  }
  const QString path =
      play_path(text_of(item->item.saveto), text_of(item->item.filename), QDir::separator());
  run_and_wait(path, nothing_opened_report(QUrl::fromLocalFile(path)));
}

void T_mainForm::OpenAdvToolButtonClick() {
  const std::optional<ItemView> item = selected_item();
  if (!item) {
    return;
  }
  const QString folder = text_of(item->item.saveto);
  show_in_file_manager(folder, text_of(item->item.filename),
                       nothing_opened_report(QUrl::fromLocalFile(folder)));
}

void T_mainForm::OpenLabelClick() {
  const QString folder = SaveAdvDirectoryEdit->text();
  open_folder(folder, nothing_opened_report(QUrl::fromLocalFile(folder)));
}

std::function<void()> T_mainForm::nothing_opened_report(const QUrl& address) {
  // The report may come after the window has gone.
  return [window = QPointer<T_mainForm>(this), address] {
    if (window != nullptr) {
      show_error_message(window, nothing_opened_text(address));
    }
  };
}

void T_mainForm::VideoInfoItemClick() {
  const std::optional<ItemView> entry = selected_item();
  if (!entry || _InfoForm == nullptr) {
    return;
  }
  info_key_ = entry->key;
  _InfoForm->show_item(*entry, session_->decimal_separator());
  _InfoForm->show();
  _InfoForm->raise();
  _InfoForm->activateWindow();
}

void T_mainForm::refresh_video_info() {
  if (_InfoForm == nullptr || !_InfoForm->isVisible() || !info_key_) {
    return;
  }
  if (const std::optional<ItemView> entry = session_->item(*info_key_)) {
    _InfoForm->show_item(*entry, session_->decimal_separator());
  }
}

}  // namespace pelmora
