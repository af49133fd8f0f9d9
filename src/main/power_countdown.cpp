/*
 * A modeless countdown shown before suspend or power off. A QTimer ticks once per given interval,
 * and each tick lowers seconds_left_ and rewrites the label. Reaching zero, or pressing the
 * go-ahead button, runs confirm, which stops the timer, emits confirmed and accepts. Cancel only
 * rejects, so confirmed is not emitted for it.
 */
#include "main/power_countdown.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelmora {

PowerCountdown::PowerCountdown(PowerAction action, std::chrono::milliseconds second,
                               QWidget* parent)
    : QDialog(parent), action_(action), label_(new QLabel(text(action, kSeconds), this)) {
  setObjectName(QStringLiteral("PowerCountdown"));
  setWindowTitle(QCoreApplication::applicationName());
  // With WA_DeleteOnClose the dialog, and the timer it holds, are destroyed when it closes, so a
  // holder must not use the pointer afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  label_->setObjectName(QStringLiteral("CountdownLabel"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* now =
      buttons->addButton(action == PowerAction::kSuspend ? tr("Suspend now") : tr("Power off now"),
                         QDialogButtonBox::AcceptRole);
  now->setObjectName(QStringLiteral("NowButton"));
  // Cancel is the default: a key pressed by chance keeps the computer on.
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setDefault(true);
  connect(now, &QPushButton::clicked, this, &PowerCountdown::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(buttons);

  // The interval is the given length of one second; with 1000 ms the 30 ticks take 30 seconds.
  timer_.setInterval(second);
  connect(&timer_, &QTimer::timeout, this, &PowerCountdown::tick);
  timer_.start();
}

QString PowerCountdown::text(PowerAction action, int seconds_left) {
  // Whole sentences, so that a language can word each one its own way.
  if (action == PowerAction::kSuspend) {
    // One second has its own sentence; every other count fills %1, so 29 gives "...suspend in 29
    // seconds."
    return seconds_left == 1
               ? tr("All downloads have ended. The computer will suspend in 1 second.")
               : tr("All downloads have ended. The computer will suspend in %1 seconds.")
                     .arg(seconds_left);
  }
  return seconds_left == 1
             ? tr("All downloads have ended. The computer will power off in 1 second.")
             : tr("All downloads have ended. The computer will power off in %1 seconds.")
                   .arg(seconds_left);
}

void PowerCountdown::tick() {
  // Starting at 30, the 30th tick brings the count to 0 and confirms instead of showing "0
  // seconds".
  --seconds_left_;
  if (seconds_left_ <= 0) {
    confirm();
    return;
  }
  label_->setText(text(action_, seconds_left_));
}

void PowerCountdown::confirm() {
  // Stopping the timer first means no later tick can confirm a second time.
  timer_.stop();
  emit confirmed();
  accept();
}

}  // namespace pelmora
