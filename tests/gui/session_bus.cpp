/*
 * Runs a private dbus-daemon for a test and provides a fake notification service to put on it. The
 * constructor writes a bus config into a temporary folder, starts the daemon with it and reads the
 * bus address from the first line the daemon prints. Any failure along the way leaves the address
 * empty, which running() reports. connect() records each connection name so the destructor can
 * drop those connections before it kills the daemon. FakeNotifications exports its slots and
 * signals, appends each Notify call to its shown list and emits ActionInvoked when a test calls
 * click().
 */
#include "session_bus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>

namespace pelmora::testing {
namespace {

// Bounds the wait for the process to start, the wait for its address line, and the wait for it to
// end after kill().
constexpr int kStartTimeoutMs = 10000;

// A session bus that anyone of this user may use, that lets every name be taken and
// that starts no services of the machine on demand.
constexpr char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

TestSessionBus::TestSessionBus() {
  if (!folder_.isValid()) {
    return;
  }
  const QString config = folder_.filePath(QStringLiteral("session.conf"));
  QFile file(config);
  // The %1 in the config becomes the temporary folder, so the daemon's socket is created there.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QString::fromLatin1(kConfig).arg(folder_.path()).toUtf8()) < 0) {
    return;
  }
  file.close();
  // --print-address=1 writes the address to standard output, and --nofork keeps the daemon as this
  // QProcess's child so it can be killed.
  daemon_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address=1"),
                 QStringLiteral("--nofork"), QStringLiteral("--nosyslog")});
  if (!daemon_.waitForStarted(kStartTimeoutMs)) {
    return;
  }
  // The daemon prints its address as one line once it listens.
  QByteArray output;
  QDeadlineTimer deadline(kStartTimeoutMs);
  // The loop stops on a full line, when the deadline passes, or when the daemon exits. Each wait
  // uses only the time left on the deadline.
  while (!output.contains('\n') && !deadline.hasExpired() && daemon_.state() == QProcess::Running) {
    daemon_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    output += daemon_.readAllStandardOutput();
  }
  if (output.contains('\n')) {
    // Only the first line is kept, and trimmed() strips its trailing whitespace.
    address_ = QString::fromUtf8(output.left(output.indexOf('\n'))).trimmed();
  }
}

TestSessionBus::~TestSessionBus() {
  // Every named connection is removed from Qt's registry while the daemon still runs.
  for (const QString& name : connections_) {
    QDBusConnection::disconnectFromBus(name);
  }
  if (daemon_.state() != QProcess::NotRunning) {
    daemon_.kill();
    daemon_.waitForFinished(kStartTimeoutMs);
  }
}

QDBusConnection TestSessionBus::connect(const QString& name) {
  connections_.append(name);
  return QDBusConnection::connectToBus(address_, name);
}

bool FakeNotifications::serve(QDBusConnection bus) {
  // The object is exported first. Because && short-circuits, the service name is not requested if
  // the export fails.
  return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
         bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

void FakeNotifications::click(uint id, const QString& action) {
  emit ActionInvoked(id, action);
}

uint FakeNotifications::Notify(const QString& app_name, uint, const QString& app_icon,
                               const QString& summary, const QString& body,
                               const QStringList& actions, const QVariantMap& hints, int) {
  // Ids count up from 1 with each call. replaces_id is not read, so every call, even one naming an
  // earlier id, gets a fresh id.
  const uint id = next_id_++;
  shown.append({id, app_name, app_icon, summary, body, actions, hints});
  return id;
}

QStringList FakeNotifications::GetCapabilities() {
  return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}

void FakeNotifications::CloseNotification(uint id) {
  emit NotificationClosed(id, 3);
}

}  // namespace pelmora::testing
