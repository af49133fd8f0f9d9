// The list commands of the main window: Start, Stop, Remove, Play and Browse on the
// selected row, "Open Video" on the save folder, and "Video Info".
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTableView>

#include "list/enable_buttons.h"
#include "main/desktop_actions.h"
#include "main/directory_edit.h"
#include "main/error_box.h"
#include "main/info_form.h"
#include "main/main_form.h"
#include "main/transfer_monitor.h"

namespace pelmora {
namespace {

QString text_of(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void T_mainForm::StartAdvToolButtonClick() {
  const int i = selected_row();
  if (i < 0 || grab_running_) {
    return;
  }
  commands_.set_network(network_settings());
  commands_.start(static_cast<std::size_t>(i));
  enable_buttons();
  transfers_->refresh();
  QCoreApplication::processEvents();
}

void T_mainForm::StopAdvToolButtonClick() {
  const int i = selected_row();
  if (i < 0) {
    return;
  }
  commands_.stop(static_cast<std::size_t>(i));
  enable_buttons();
}

void T_mainForm::RemoveAdvToolButtonClick() {
  const int i = selected_row();
  // A downloading item is not removed: its thread still writes into it.
  if (i < 0 || grab_running_ || !pelmora::enable_buttons(i, items).remove) {
    return;
  }
  commands_.discard_partial(static_cast<std::size_t>(i));
  remove_row(static_cast<std::size_t>(i));
}

void T_mainForm::PlayAdvToolButtonClick() {
  const std::optional<TItem> item = selected_item();
  if (!item) {
    return;
  }
  if (!run_and_wait(play_path(text_of(item->saveto), text_of(item->filename), QDir::separator()))) {
    report_nothing_opened();
  }
}

void T_mainForm::OpenAdvToolButtonClick() {
  const std::optional<TItem> item = selected_item();
  if (!item) {
    return;
  }
  QPointer<T_mainForm> window(this);
  show_in_file_manager(text_of(item->saveto), text_of(item->filename), [window] {
    if (window != nullptr) {
      window->report_nothing_opened();
    }
  });
}

void T_mainForm::OpenLabelClick() {
  if (!open_folder(SaveAdvDirectoryEdit->text())) {
    report_nothing_opened();
  }
}

void T_mainForm::report_nothing_opened() {
  show_error_message(this, QString::fromLatin1(kNothingOpened));
}

void T_mainForm::VideoInfoItemClick() {
  const int i = selected_row();
  const std::optional<ItemList::Entry> entry =
      i < 0 ? std::nullopt : items.entry_at(static_cast<std::size_t>(i));
  if (!entry || _InfoForm == nullptr) {
    return;
  }
  info_key_ = entry->key;
  _InfoForm->show_item(entry->item, entry->row.reason);
  _InfoForm->show_transfer(transfers_->figures(entry->key));
  _InfoForm->show();
  _InfoForm->raise();
  _InfoForm->activateWindow();
}

void T_mainForm::refresh_video_info() {
  if (_InfoForm == nullptr || !_InfoForm->isVisible() || !info_key_) {
    return;
  }
  const std::optional<std::size_t> index = items.index_of(*info_key_);
  if (!index) {
    return;
  }
  if (const std::optional<ItemList::Entry> entry = items.entry_at(*index)) {
    _InfoForm->show_item(entry->item, entry->row.reason);
    _InfoForm->show_transfer(transfers_->figures(*info_key_));
  }
}

}  // namespace pelmora
