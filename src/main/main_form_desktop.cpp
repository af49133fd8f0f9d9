// The main window on the desktop: links dropped on it, the quit key, notifications
// of ended downloads with a click that brings the window back, the rows' speed and
// time left, and the desktop options.
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

#include "main/desktop_notifier.h"
#include "main/desktop_settings.h"
#include "main/end_notice.h"
#include "main/item_list_model.h"
#include "main/link_drop.h"
#include "main/main_form.h"
#include "main/row_update_bridge.h"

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
  connect(notifier_, &DesktopNotifier::activated, this, [this] {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
  });

  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { refresh_video_info(); });

  desktop_settings_->bind_notifications(NotifyCheckBox);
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
