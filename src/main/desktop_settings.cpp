/*
 * Binds the desktop options to their controls through a SettingBinder that loads quietly, and
 * reads each option back from its control. Each bind first sets its control to the setting's
 * fallback, so a value that was never stored shows the default until the first load. load() reads
 * the desktop key through the binder and signals keep-awake or file-tags only when that state
 * really differs afterwards. The window part restores the main window or centres it, saves its
 * geometry on Close and on quit, and fits it onto the screen on its first activation.
 */
#include "main/desktop_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "main/error_box.h"
#include "main/screen_fit.h"
#include "main/setting_binder.h"
#include "settings/settings_store.h"

namespace pelmora {
namespace {

// The key that the keep-list box, the restored geometry and every load read from.
const QString kKey = QString::fromLatin1(kDesktopSettingsKey);

// The usable area of the window's screen, else of the primary screen; an empty rect when there is
// no screen, which both callers take as leaving the window where it is.
QRect available_geometry(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

DesktopSettings::DesktopSettings(const SettingsStore& store, QObject* parent)
    : QObject(parent),
      store_(store),
      binder_(new SettingBinder(store, SettingBinder::Load::kQuietly, this)) {}

void DesktopSettings::bind_notifications(QCheckBox* box) {
  notifications_ = box;
  // The fallback is a number, and above zero ticks the box.
  box->setChecked(setting::kNotifications.fallback > 0);
  binder_->bind(box, setting::kNotifications);
}

bool DesktopSettings::notifications_enabled() const {
  // With no box bound, the option counts as on, as its ticked default does.
  return notifications_ == nullptr || notifications_->isChecked();
}

void DesktopSettings::bind_keep_awake(QCheckBox* box) {
  keep_awake_ = box;
  box->setChecked(setting::kKeepAwake.fallback > 0);
  binder_->bind(box, setting::kKeepAwake);
  // A load sets the box without its signals; the state is compared after every load.
  connect(box, &QCheckBox::toggled, this, &DesktopSettings::keep_awake_changed);
}

bool DesktopSettings::keep_awake_enabled() const {
  return keep_awake_ == nullptr || keep_awake_->isChecked();
}

void DesktopSettings::bind_file_tags(QCheckBox* box) {
  file_tags_ = box;
  box->setChecked(setting::kFileTags.fallback > 0);
  binder_->bind(box, setting::kFileTags);
  connect(box, &QCheckBox::toggled, this, &DesktopSettings::file_tags_changed);
}

bool DesktopSettings::file_tags_enabled() const {
  return file_tags_ == nullptr || file_tags_->isChecked();
}

void DesktopSettings::bind_when_all_ended(QComboBox* list) {
  when_all_ended_ = list;
  list->addItems(when_all_ended_captions());
  list->setCurrentIndex(setting::kWhenAllEnded.fallback);
  binder_->bind(list, setting::kWhenAllEnded, setting::kWhenAllEnded.fallback);
}

WhenAllEnded DesktopSettings::when_all_ended() const {
  // The list's row is the enum value, so the captions must stay in the enum's order; with no list
  // bound the answer is to do nothing.
  return when_all_ended_ == nullptr ? WhenAllEnded::kNothing
                                    : static_cast<WhenAllEnded>(when_all_ended_->currentIndex());
}

void DesktopSettings::bind_keep_list(QCheckBox* box) {
  keep_list_ = box;
  try {
    // Read here rather than waiting for load(), so the list can be restored at once; a missing key
    // passes a null reader.
    const std::optional<SettingsReader> reader = store_.open_key(kKey);
    box->setChecked(SettingBinder::stored_flag(reader ? &*reader : nullptr, setting::kKeepList));
  } catch (const SettingsError&) {
    // A stored value of the wrong type keeps nothing; the window's load reports it.
    box->setChecked(false);
  }
  binder_->bind(box, setting::kKeepList);
  connect(box, &QCheckBox::toggled, this, &DesktopSettings::keep_list_changed);
}

bool DesktopSettings::keep_list_enabled() const {
  // Unlike the other boxes, no box bound counts as off, this option's default.
  return keep_list_ != nullptr && keep_list_->isChecked();
}

void DesktopSettings::load() {
  const std::optional<SettingsReader> reader = store_.open_key(kKey);
  // Taken before the binder sets the boxes, so that only a real difference after the load is
  // signalled; keep_list_changed is left to the box's toggled, so a load never announces it.
  const bool kept_awake = keep_awake_enabled();
  const bool tagged = file_tags_enabled();
  binder_->load(reader ? &*reader : nullptr);
  if (keep_awake_enabled() != kept_awake) {
    emit keep_awake_changed();
  }
  if (file_tags_enabled() != tagged) {
    emit file_tags_changed();
  }
}

void DesktopSettings::bind_window(QWidget* window, QSize default_size) {
  window_ = window;
  // Sized before restoring, so a window whose stored geometry is missing or unusable is centred at
  // the default size.
  window->resize(default_size);
  if (!restore_geometry()) {
    const QRect available = available_geometry(*window);
    if (!available.isEmpty()) {
      window->setGeometry(centred_on_screen(available, default_size, QMargins()));
    }
    // Remembered so save_geometry can recognise an untouched default placement.
    placed_ = window->geometry();
  }
  window->installEventFilter(this);
  // Saved on quit as well as on the Close that eventFilter sees.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &DesktopSettings::save_geometry);
}

bool DesktopSettings::restore_geometry() {
  try {
    const std::optional<SettingsReader> reader = store_.open_key(kKey);
    // The value is the base64 text of saveGeometry's bytes; a missing key or an empty value means
    // no stored geometry.
    const QString stored = reader ? reader->read_text(setting::kGeometry) : QString();
    // Qt moves a restored window that would lie off the present screens back onto one.
    return !stored.isEmpty() && window_->restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
  } catch (const SettingsError&) {
    // A stored value of the wrong type places the window as on a first start.
    return false;
  }
}

void DesktopSettings::save_geometry() {
  if (window_ == nullptr) {
    return;
  }
  // A failed write or remove shows in the error box instead of escaping the close or quit handler.
  report_errors(window_, [this] {
    // Deleted only while the window is in its normal state and still exactly at its default
    // placement: a window centred at 800x600 and never moved leaves no value, so the next start
    // centres it again.
    if (!placed_.isNull() && window_->windowState() == Qt::WindowNoState &&
        window_->geometry() == placed_) {
      store_.remove(setting::kGeometry);
    } else {
      store_.write(setting::kGeometry, QString::fromLatin1(window_->saveGeometry().toBase64()));
    }
  });
}

void DesktopSettings::keep_on_screen() {
  // A maximized, minimized or full-screen window is left to the window system.
  if (window_->windowState() != Qt::WindowNoState) {
    return;
  }
  const QRect available = available_geometry(*window_);
  if (available.isEmpty()) {
    return;
  }
  const QRect frame = window_->frameGeometry();
  const QRect client = window_->geometry();
  // How far the frame reaches past the client area on each side: a client at (100,130) in a frame
  // at (95,100) gives 5 on the left and 30 at the top.
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  const QRect kept = kept_on_screen(available, client, margins);
  if (kept == client) {
    return;
  }
  // A window moved only by this fitting still counts as its default placement, so placed_ follows
  // it and a save still deletes the value.
  const bool was_placed = window_->geometry() == placed_;
  window_->setGeometry(kept);
  if (was_placed) {
    placed_ = kept;
  }
}

bool DesktopSettings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Close) {
      save_geometry();
    } else if (event->type() == QEvent::WindowActivate && !kept_on_screen_) {
      // Only now has the window system put its frame and caption round the window.
      kept_on_screen_ = true;
      keep_on_screen();
    }
  }
  // The event is passed on, so the window still closes and activates.
  return QObject::eventFilter(watched, event);
}

}  // namespace pelmora
