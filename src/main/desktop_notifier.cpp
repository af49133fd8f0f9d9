#include "main/desktop_notifier.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace pelmora {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// How long a call may wait for the service before it is given up.
constexpr int kCallTimeoutMs = 5000;

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
  listen();
}

void DesktopNotifier::set_bus(QDBusConnection bus) {
  if (bus_.isConnected()) {
    bus_.disconnect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(on_action_invoked(uint, QString)));
    bus_.disconnect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(on_closed(uint, uint)));
  }
  bus_ = std::move(bus);
  shown_.clear();
  listen();
}

void DesktopNotifier::listen() {
  if (!bus_.isConnected()) {
    return;
  }
  // The service may start or restart later; listening to any sender of the interface
  // keeps working, and the identifiers tell this program's notifications apart.
  bus_.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(on_action_invoked(uint, QString)));
  bus_.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(on_closed(uint, uint)));
}

void DesktopNotifier::notify(const QString& summary, const QString& body, const QString& category) {
  if (!bus_.isConnected()) {
    return;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral(PELMORA_APP_ID)},
                          {QStringLiteral("category"), category}};
  // Services that understand markup in the body would render a title's tags; escaped,
  // the text shows as it is everywhere.
  call << QApplication::applicationName() << uint{0} << QStringLiteral(PELMORA_APP_ID) << summary
       << body.toHtmlEscaped() << QStringList{kDefaultAction, tr("Show")} << hints << int{-1};
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher* answered) {
            const QDBusPendingReply<uint> reply = *answered;
            if (!reply.isError()) {
              shown_.insert(reply.value());
            }
            answered->deleteLater();
          });
}

void DesktopNotifier::on_action_invoked(uint id, const QString& action) {
  if (action == kDefaultAction && shown_.contains(id)) {
    emit activated();
  }
}

void DesktopNotifier::on_closed(uint id, uint) {
  shown_.remove(id);
}

}  // namespace pelmora
