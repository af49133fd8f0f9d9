// The main window on the desktop: links dropped on it, the quit key, notifications
// of ended downloads with a click that brings the window back, the rows' speed and
// time left, and the desktop options.
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

#include "main/desktop_notifier.h"
#include "main/desktop_settings.h"
#include "main/download_end_watcher.h"
#include "main/end_notice.h"
#include "main/item_list_model.h"
#include "main/link_drop.h"
#include "main/main_form.h"
#include "main/row_tooltip.h"
#include "main/transfer_monitor.h"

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

  connect(end_watcher_, &DownloadEndWatcher::ended, this,
          [this](ItemKey key, DownloadEndWatcher::End end) {
            announce_end(key, end == DownloadEndWatcher::End::kFailed);
          });
  connect(notifier_, &DesktopNotifier::activated, this, [this] {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
  });

  connect(transfers_, &TransferMonitor::sampled, this, &T_mainForm::refresh_video_info);
  model_->set_tooltip_source([this](ItemKey key) { return row_tooltip(transfers_->figures(key)); });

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

void T_mainForm::announce_end(ItemKey key, bool failed) {
  if (!desktop_settings_->notifications_enabled()) {
    return;
  }
  const std::optional<std::size_t> index = items.index_of(key);
  const std::optional<ItemList::Entry> entry = index ? items.entry_at(*index) : std::nullopt;
  if (!entry) {
    return;
  }
  const EndNotice notice = end_notice(entry->item, entry->row, failed);
  notifier_->notify(notice.summary, notice.body, notice.category);
}

}  // namespace pelmora
