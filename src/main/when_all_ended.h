// What the program does when all downloads have ended by themselves: nothing (the
// default), quit, or suspend or power off the computer after a notice that counts
// down and can be cancelled. The choice is the window's "When all downloads end" list,
// whose positions are the values of WhenAllEnded; the window decides when all have
// ended.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>

#include "main/power_countdown.h"
#include "main/power_request.h"

class QWidget;

namespace pelmora {

enum class WhenAllEnded {
  kNothing = 0,
  kQuit = 1,
  kSuspend = 2,
  kPowerOff = 3,
};

// The list's entries, in the order of WhenAllEnded.
QStringList when_all_ended_captions();

class AllEndedAction : public QObject {
  Q_OBJECT

 public:
  // quit ends the program; the notice shows over window.
  AllEndedAction(QWidget* window, std::function<void()> quit);

  // Another bus for the login manager, for tests that run one of their own.
  void use(QDBusConnection bus) { power_.use(std::move(bus)); }
  // How long a second of the notice's countdown lasts, for tests.
  void set_second(std::chrono::milliseconds second) { second_ = second; }

  // All downloads have ended: carries out the choice. While a notice counts down, a
  // second call changes nothing.
  void run(WhenAllEnded choice);
  // Closes the notice without going ahead: downloads run again.
  void cancel();
  // The notice that counts down now, or nullptr.
  PowerCountdown* countdown() const { return countdown_; }

 signals:
  // The login manager did not suspend or power off the computer; the text says why.
  void refused(const QString& text);

 private:
  QWidget* window_;
  std::function<void()> quit_;
  PowerRequest power_;
  std::chrono::milliseconds second_{std::chrono::seconds(1)};
  QPointer<PowerCountdown> countdown_;
};

}  // namespace pelmora
