// The notice before the computer is suspended or powered off because all downloads
// ended: it counts down from 30 seconds, shows the seconds left, and offers to go
// ahead at once or to cancel. It is not modal, so the window stays usable meanwhile.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <chrono>

#include "main/power_request.h"

class QLabel;

namespace pelmora {

class PowerCountdown : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kSeconds = 30;

  // second: how long one second of the countdown lasts; tests make it short.
  PowerCountdown(PowerAction action, std::chrono::milliseconds second, QWidget* parent);

  // "All downloads have ended. The computer will suspend in N seconds."
  static QString text(PowerAction action, int seconds_left);

 signals:
  // The time ran out or the user chose to go ahead now; told once.
  void confirmed();

 private:
  void tick();
  void confirm();

  const PowerAction action_;
  int seconds_left_ = kSeconds;
  QLabel* label_;
  QTimer timer_;
};

}  // namespace pelmora
