// Desktop services of the window tests' own, served on a test bus: a login manager
// and a desktop portal that hand out sleep locks and tell whether the program let them
// go (the login manager also records requests to suspend or power off), and a listener for the task
// bar's launcher entry signals.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace pelmora::testing {

class FakeLoginManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  struct Lock {
    QString what;
    QString who;
    QString why;
    QString mode;
    // The end of the lock's pipe that the manager keeps; the program holds the other.
    int kept_end = -1;
  };

  ~FakeLoginManager() override;
  // Takes the service's name and object on the bus; false when that failed.
  bool serve(QDBusConnection bus);

  // Whether the program closed every copy of lock i's descriptor.
  bool released(int i) const;
  // How many locks the program holds now.
  int held() const;

  QList<Lock> taken;

  struct PowerCall {
    QString method;  // "Suspend" or "PowerOff"
    bool interactive;
  };
  QList<PowerCall> power_calls;
  // When not empty, requests to suspend or power off are answered with this error.
  QString refusal;

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                  const QString& mode);
  void Suspend(bool interactive) { record_power_call(QStringLiteral("Suspend"), interactive); }
  void PowerOff(bool interactive) { record_power_call(QStringLiteral("PowerOff"), interactive); }

 private:
  void record_power_call(const QString& method, bool interactive);
};

// A request handle of the portal: Close ends what it stands for.
class FakePortalRequest : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

 public:
  bool closed = false;

 public slots:
  void Close() { closed = true; }
};

class FakeInhibitPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

 public:
  struct Lock {
    uint flags;
    QVariantMap options;
    FakePortalRequest* request;
  };

  bool serve(QDBusConnection bus);
  int held() const;

  QList<Lock> taken;

 public slots:
  QDBusObjectPath Inhibit(const QString& window, uint flags, const QVariantMap& options);

 private:
  QDBusConnection bus_{QString()};
  std::vector<std::unique_ptr<FakePortalRequest>> requests_;
};

// Records every launcher entry update sent on the bus.
class LauncherListener : public QObject {
  Q_OBJECT

 public:
  struct Update {
    QString uri;
    QVariantMap properties;
  };

  bool listen(QDBusConnection bus);

  QList<Update> updates;

 public slots:
  void on_update(const QString& uri, const QVariantMap& properties);
};

}  // namespace pelmora::testing
