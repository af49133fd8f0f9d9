/*
 * Connects the spin box and the speed list to the download session and to a SettingBinder. A
 * user's change reaches the session at once and is written by the binder's store callback. The
 * load callbacks set the controls with their signals blocked and set the session directly. A typed
 * or chosen speed passes through speed_entered(), read_speed() and apply_speed(); the binder
 * stores it on speed_changed(). bind() runs load() itself once the controls are set.
 */
#include "main/transfer_limits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

#include "main/setting_binder.h"
#include "session/download_session.h"
#include "settings/settings_store.h"
#include "util/byte_rate.h"

namespace pelmora {
namespace {

const QString kKey = QString::fromLatin1(kDesktopSettingsKey);
// Read when shown, so that it follows the translator installed at start.
QString no_limit() {
  return TransferLimits::tr("No limit");
}

}  // namespace

TransferLimits::TransferLimits(const SettingsStore& store, DownloadSession& session,
                               QObject* parent)
    : QObject(parent),
      store_(store),
      session_(session),
      binder_(new SettingBinder(store, SettingBinder::Load::kQuietly, this)) {}

void TransferLimits::bind(QSpinBox* parallel, QComboBox* speed, QLabel* status) {
  parallel_ = parallel;
  speed_ = speed;
  status_ = status;

  parallel->setRange(0, kMostAtOnce);
  parallel->setSpecialValueText(no_limit());
  // A number takes effect when typing ends; an emptied box is 0.
  parallel->setKeyboardTracking(false);
  // A typed number out of range is corrected to the nearest end, so 150 becomes 99.
  parallel->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  connect(parallel, &QSpinBox::valueChanged, this,
          [this](int limit) { session_.set_parallel_limit(limit); });
  binder_->bind(
      parallel, &QSpinBox::valueChanged,
      [this] {
        // The default is removed rather than written, so the key holds only a value that differs
        // from it.
        if (parallel_->value() == setting::kParallel.fallback) {
          binder_->store().remove(setting::kParallel);
        } else {
          binder_->store().write(setting::kParallel, parallel_->value());
        }
      },
      [this](const SettingsReader* reader) {
        const std::int32_t stored =
            reader != nullptr ? reader->read_integer(setting::kParallel) : 0;
        // No key reads as 0; a stored 150 becomes 99, and -3 becomes 0.
        const int limit = std::clamp<std::int32_t>(stored, 0, kMostAtOnce);
        // Blocked so that loading does not store the value; the session is set directly instead.
        const QSignalBlocker blocker(parallel_);
        parallel_->setValue(limit);
        session_.set_parallel_limit(limit);
      });

  speed->setEditable(true);
  // Typed text never becomes a new entry of the list.
  speed->setInsertPolicy(QComboBox::NoInsert);
  // Each entry's data is its speed in bytes per second, which show_speed() looks up.
  speed->addItem(no_limit(), QVariant::fromValue<qlonglong>(0));
  for (const std::int64_t choice : kChoices) {
    speed->addItem(speed_text(choice), QVariant::fromValue<qlonglong>(choice));
  }
  connect(speed, &QComboBox::activated, this, &TransferLimits::speed_entered);
  // Choosing and typing both end in speed_entered(), which ignores repeats.
  connect(speed->lineEdit(), &QLineEdit::editingFinished, this, &TransferLimits::speed_entered);
  binder_->bind(
      this, &TransferLimits::speed_changed, speed->window(),
      [this] {
        const std::int64_t limit = session_.rate_limit();
        if (limit > 0) {
          // A limit of 0 or less means no limit and removes the stored value.
          binder_->store().write(setting::kRateLimit, QString::number(limit));
        } else {
          binder_->store().remove(setting::kRateLimit);
        }
      },
      [this](const SettingsReader* reader) {
        const QString stored =
            reader != nullptr ? reader->read_text(setting::kRateLimit) : QString();
        // A missing or unreadable stored text applies no limit.
        apply_speed(parse_byte_rate(stored.toStdString()).value_or(0));
      });
  // The stored limits hold from the start, before a kept list brings back its queued
  // downloads.
  try {
    load();
  } catch (const SettingsError&) {
    // A stored value of the wrong type leaves no limit; the window's load reports it.
    show_speed(session_.rate_limit());
  }
}

void TransferLimits::load() {
  const std::optional<SettingsReader> reader = store_.open_key(kKey);
  binder_->load(reader ? &*reader : nullptr);
}

std::optional<std::int64_t> TransferLimits::read_speed(const QString& text) {
  QString speed = text.trimmed();
  if (speed.isEmpty() || speed.compare(no_limit(), Qt::CaseInsensitive) == 0) {
    return 0;
  }
  // Example: " 1,5 MiB/s" is trimmed and loses its space, and its comma becomes a dot, giving
  // "1.5MiB/s". Then "/s" and "ib" are chopped in that order, leaving "1.5M" for
  // parse_byte_rate(). "300KB/s" leaves "300K".
  speed.remove(QLatin1Char(' '));
  speed.replace(QLatin1Char(','), QLatin1Char('.'));
  for (const char* unit : {"/s", "ib", "b"}) {
    if (speed.endsWith(QLatin1String(unit), Qt::CaseInsensitive)) {
      speed.chop(static_cast<int>(std::char_traits<char>::length(unit)));
    }
  }
  return parse_byte_rate(speed.toStdString());
}

void TransferLimits::speed_entered() {
  const QString typed = speed_->currentText();
  // The list tells of one entry more than once (Enter, the choice, the focus leaving);
  // the text of the limit that holds is nothing new.
  if (typed == speed_text(session_.rate_limit())) {
    return;
  }
  const std::optional<std::int64_t> speed = read_speed(typed);
  if (!speed) {
    // The list goes back to the limit that holds, so nothing changes.
    show_speed(session_.rate_limit());
    // The status line is narrow: its tip says what the list takes.
    status_->setText(tr("\"%1\" is no speed").arg(typed));
    status_->setToolTip(
        tr("Type bytes per second, with K, M or G for KiB, MiB or "
           "GiB, or choose a speed from the list"));
    status_->show();
    return;
  }
  // Compared before apply_speed() changes the session's limit.
  const bool changed = *speed != session_.rate_limit();
  apply_speed(*speed);
  if (changed) {
    emit speed_changed();
  }
}

void TransferLimits::apply_speed(std::int64_t bytes_per_second) {
  session_.set_rate_limit(bytes_per_second);
  show_speed(bytes_per_second);
}

void TransferLimits::show_speed(std::int64_t bytes_per_second) {
  const QSignalBlocker blocker(speed_);
  // A listed speed selects its entry: 524288 selects the second choice, and 0 selects "No limit".
  // Any other speed is written as text.
  const int listed = speed_->findData(QVariant::fromValue<qlonglong>(bytes_per_second));
  if (listed >= 0) {
    speed_->setCurrentIndex(listed);
  } else {
    speed_->setEditText(speed_text(bytes_per_second));
  }
  status_->setText(bytes_per_second > 0 ? tr("Speed limit: %1").arg(speed_text(bytes_per_second))
                                        : QString());
  // Clears the tip left by an earlier refusal.
  status_->setToolTip(QString());
  status_->setVisible(bytes_per_second > 0);
}

QString TransferLimits::speed_text(std::int64_t bytes_per_second) const {
  // Uses the session's decimal separator; 0 or less is "No limit".
  return bytes_per_second > 0 ? QString::fromStdString(
                                    byte_rate_text(bytes_per_second, session_.decimal_separator()))
                              : no_limit();
}

}  // namespace pelmora
