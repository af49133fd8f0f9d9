// Asks the desktop's login manager to suspend or power off the computer:
// org.freedesktop.login1.Manager's Suspend or PowerOff on the system bus, without
// asking the user for a password (interactive is false), so that an unattended
// computer is never left waiting at a password prompt. No command is run. Where no
// login manager answers (also where no system bus does), or it refuses, the computer
// stays as it is and refused() says why.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusError;

namespace pelmora {

enum class PowerAction {
  kSuspend,
  kPowerOff,
};

class PowerRequest : public QObject {
  Q_OBJECT

 public:
  // Asks the login manager on the system bus.
  explicit PowerRequest(QObject* parent = nullptr);

  // Another bus, for tests that run a login manager of their own.
  void use(QDBusConnection bus) { bus_ = std::move(bus); }

  // Sends the request; the answer comes later and a refusal is told by refused().
  void request(PowerAction action);

  // Why the computer stays as it is: "The computer was not suspended: ..." or "The
  // computer was not powered off: ...".
  static QString refusal(PowerAction action, const QDBusError& error);

 signals:
  void refused(const QString& text);

 private:
  QDBusConnection bus_;
};

}  // namespace pelmora
