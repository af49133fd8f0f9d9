// A session bus of the window tests' own: a dbus-daemon started for the test, with no
// services it could start by itself, and a fake desktop notification service that
// records what it is asked to show and can play a user's click on a notification.
#pragma once

#include <QDBusConnection>
#include <QDir>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace pelmora::testing {

class TestSessionBus {
 public:
  // Starts the daemon; running() tells whether it came up (dbus-daemon may be missing).
  TestSessionBus();
  ~TestSessionBus();
  TestSessionBus(const TestSessionBus&) = delete;
  TestSessionBus& operator=(const TestSessionBus&) = delete;

  bool running() const { return !address_.isEmpty(); }
  // The address a program started by the test connects to.
  const QString& address() const { return address_; }
  // A new connection to the bus under the given connection name.
  QDBusConnection connect(const QString& name);

 private:
  // A bus address may not hold blanks, which the application's name would bring in.
  QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/pelmora-bus-XXXXXX")};
  QProcess daemon_;
  QString address_;
  QStringList connections_;
};

class FakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Shown {
    uint id;
    QString app_name;
    QString app_icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
  };

  // Takes the service's name and object on the bus; false when that failed.
  bool serve(QDBusConnection bus);
  // The user clicks the notification; "default" is a click on its body.
  void click(uint id, const QString& action = QStringLiteral("default"));

  QList<Shown> shown;

 public slots:
  uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
              const QString& summary, const QString& body, const QStringList& actions,
              const QVariantMap& hints, int expire_timeout);
  QStringList GetCapabilities();
  void CloseNotification(uint id);

 signals:
  void ActionInvoked(uint id, const QString& action_key);
  void NotificationClosed(uint id, uint reason);

 private:
  uint next_id_ = 1;
};

}  // namespace pelmora::testing
