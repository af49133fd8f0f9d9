// The list commands of the main window: Start, Stop, Remove, Play and Browse on the
// selected row, "Open Video" on the save folder, and "Video Info".
#include <QCoreApplication>
#include <QDir>
#include <QTableView>

#include "list/enable_buttons.h"
#include "main/desktop_actions.h"
#include "main/directory_edit.h"
#include "main/info_form.h"
#include "main/main_form.h"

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
  commands_.start(static_cast<std::size_t>(i));
  enable_buttons();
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
  remove_row(static_cast<std::size_t>(i));
}

void T_mainForm::PlayAdvToolButtonClick() {
  const std::optional<TItem> item = selected_item();
  if (!item) {
    return;
  }
  run_and_wait(play_path(text_of(item->saveto), text_of(item->filename), QDir::separator()));
}

void T_mainForm::OpenAdvToolButtonClick() {
  const std::optional<TItem> item = selected_item();
  if (!item) {
    return;
  }
  show_in_file_manager(text_of(item->saveto), text_of(item->filename));
}

void T_mainForm::OpenLabelClick() {
  open_folder(SaveAdvDirectoryEdit->text());
}

void T_mainForm::VideoInfoItemClick() {
  const std::optional<TItem> item = selected_item();
  if (!item || _InfoForm == nullptr) {
    return;
  }
  _InfoForm->show_item(*item);
  _InfoForm->show();
  _InfoForm->raise();
  _InfoForm->activateWindow();
}

}  // namespace pelmora
