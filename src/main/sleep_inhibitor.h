// Keeps the computer from going to sleep while downloads run: a sleep lock of the login
// manager on the system bus (its file descriptor is the lock; closing it releases it),
// or inside a Flatpak sandbox the desktop portal's on the session bus (its request
// handle is the lock; closing the request releases it). The lock names how many videos
// are downloading and is taken again when that number changes. Where no service answers,
// nothing is held, nothing is shown and nothing waits.
#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <optional>

class QDBusError;
class QDBusMessage;

namespace pelmora {

class SleepInhibitor : public QObject {
  Q_OBJECT

 public:
  enum class Service {
    kLoginManager,  // org.freedesktop.login1.Manager.Inhibit on the system bus
    kPortal,        // org.freedesktop.portal.Inhibit on the session bus
  };

  // The portal inside a Flatpak sandbox, the login manager elsewhere.
  explicit SleepInhibitor(QObject* parent = nullptr);
  // Releases the lock it holds.
  ~SleepInhibitor() override;

  // Another service or bus, for tests that run a service of their own; the lock held
  // on the former bus is released.
  void use(Service service, QDBusConnection bus);

  // How many downloads and conversions run now: above 0 the lock is held (and taken
  // again with the new number when it changed), at 0 it is released at once.
  void set_running(int running);
  // Whether a lock is held now.
  bool holding() const { return held_.has_value(); }

  // The reason the lock gives: "Downloading N videos".
  static QString reason(int running);

 private slots:
  void on_taken(const QDBusMessage& reply);
  void on_refused(const QDBusError& error);

 private:
  struct Lock {
    int running = 0;
    // The login manager's lock; closed with the last copy.
    QDBusUnixFileDescriptor descriptor;
    // The portal's request handle.
    QString handle;
  };

  // Asks for a lock for the wanted number unless one is held or asked for already.
  void take();
  void release();
  void drop(Lock lock);

  Service service_;
  QDBusConnection bus_;
  int wanted_ = 0;
  std::optional<Lock> held_;
  // The number of a call in flight; empty while none is.
  std::optional<int> asking_for_;
  // The number the service last refused; it is not asked again for that number.
  int refused_for_ = 0;
};

}  // namespace pelmora
