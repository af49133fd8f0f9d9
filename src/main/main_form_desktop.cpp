// The main window on the desktop: links dropped on it or handed over by a later
// program, the quit key, notifications of ended downloads with a click that brings the
// window back, the sleep inhibitor and the task bar entry while downloads run, what
// happens when all have ended, the rows' speed and time left, and the desktop options.
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

#include "main/desktop_notifier.h"
#include "main/desktop_settings.h"
#include "main/download_activity.h"
#include "main/end_notice.h"
#include "main/item_list_model.h"
#include "main/launcher_entry.h"
#include "main/link_drop.h"
#include "main/main_form.h"
#include "main/row_update_bridge.h"
#include "main/single_instance.h"
#include "main/sleep_inhibitor.h"
#include "main/when_all_ended.h"

namespace pelmora {

void T_mainForm::join_desktop(QSize default_size) {
  auto* drops = new LinkDropTarget([this] { return !grab_running_; },
                                   [this](const QString& link) { add_link(link); }, this);
  for (QWidget* target : {static_cast<QWidget*>(this), MainListView->viewport(),
                          static_cast<QWidget*>(LinkAdvLUEdit)}) {
    drops->watch(target);
  }
  // Ctrl+Q on every desktop, also where the platform's theme binds no quit key.
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  quit->setContext(Qt::ApplicationShortcut);
  connect(quit, &QShortcut::activated, this, &T_mainForm::ExitAdvToolButtonClick);

  connect(bridge_, &RowUpdateBridge::ended, this, &T_mainForm::announce_end);
  connect(bridge_, &RowUpdateBridge::ended, this,
          [this](ItemKey, ItemState state) { act_when_all_ended(state); });
  connect(all_ended_, &AllEndedAction::refused, this,
          [this](const QString& text) { messages_->show_error(text.toStdString()); });
  connect(notifier_, &DesktopNotifier::activated, this, &T_mainForm::come_to_front);
  connect(bridge_, &RowUpdateBridge::changes_shown, this, &T_mainForm::show_activity);

  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { refresh_video_info(); });

  desktop_settings_->bind_notifications(NotifyCheckBox);
  desktop_settings_->bind_keep_awake(KeepAwakeCheckBox);
  connect(desktop_settings_, &DesktopSettings::keep_awake_changed, this,
          &T_mainForm::show_activity);
  desktop_settings_->bind_file_tags(FileTagsCheckBox);
  connect(desktop_settings_, &DesktopSettings::file_tags_changed, this,
          [this] { session_->set_file_tags(desktop_settings_->file_tags_enabled()); });
  desktop_settings_->bind_when_all_ended(WhenAllEndedComboBox);
  desktop_settings_->bind_keep_list(KeepListCheckBox);
  connect(desktop_settings_, &DesktopSettings::keep_list_changed, this, [this](bool keep) {
    if (keep) {
      save_kept_list();
    } else {
      report_keep_error(kept_list_.remove());
    }
  });
  desktop_settings_->bind_window(this, default_size);
}

void T_mainForm::come_to_front() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void T_mainForm::take_links_from(SingleInstance& instance) {
  connect(&instance, &SingleInstance::activated, this, &T_mainForm::come_to_front);
  connect(&instance, &SingleInstance::links_arrived, this, &T_mainForm::add_links);
  instance.serve(this);
}

void T_mainForm::show_activity() {
  const DownloadActivity activity = download_activity(*model_);
  sleep_inhibitor_->set_running(desktop_settings_->keep_awake_enabled() ? activity.running : 0);
  launcher_entry_->show(activity.running, activity.progress);
  if (activity.running > 0) {
    all_ended_->cancel();
  }
}

void T_mainForm::act_when_all_ended(ItemState state) {
  if (state == ItemState::kStopped || add_running_ || !waiting_links_.isEmpty()) {
    return;
  }
  for (const ItemView& view : session_->items()) {
    if (view.item.status() == kStatusDownloading || view.item.state == ItemState::kGrabbing) {
      return;
    }
  }
  all_ended_->run(desktop_settings_->when_all_ended());
}

void T_mainForm::announce_end(ItemKey key, ItemState state) {
  // A Stop is the user's own doing; only finished and failed downloads are told.
  if (!desktop_settings_->notifications_enabled() || state == ItemState::kStopped) {
    return;
  }
  const std::optional<ItemView> entry = session_->item(key);
  if (!entry) {
    return;
  }
  const EndNotice notice = end_notice(*entry, state == ItemState::kFailed);
  notifier_->notify(notice.summary, notice.body, notice.category);
}

}  // namespace pelmora
