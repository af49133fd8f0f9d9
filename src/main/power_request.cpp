#include "main/power_request.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include "util/display_text.h"

namespace pelmora {
namespace {

const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginInterface = QStringLiteral("org.freedesktop.login1.Manager");
// How long the login manager may take to answer before the request counts as unheard.
constexpr int kCallTimeoutMs = 10000;

}  // namespace

PowerRequest::PowerRequest(QObject* parent) : QObject(parent), bus_(QDBusConnection::systemBus()) {}

void PowerRequest::request(PowerAction action) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      kLoginService, kLoginPath, kLoginInterface,
      action == PowerAction::kSuspend ? QStringLiteral("Suspend") : QStringLiteral("PowerOff"));
  call << false;
  if (!bus_.isConnected()) {
    // No system bus answers at all, so no call goes out and no answer would come: told
    // as a bus without a login manager is, once the request has returned.
    QMetaObject::invokeMethod(
        this,
        [this, action] {
          emit refused(refusal(action, QDBusError(QDBusError::Disconnected, QString())));
        },
        Qt::QueuedConnection);
    return;
  }
  // The answer comes later; the window never waits for the service.
  auto* answer = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(answer, &QDBusPendingCallWatcher::finished, this,
          [this, action](QDBusPendingCallWatcher* done) {
            if (done->isError()) {
              emit refused(refusal(action, done->error()));
            }
            done->deleteLater();
          });
}

QString PowerRequest::refusal(PowerAction action, const QDBusError& error) {
  const QString what = action == PowerAction::kSuspend ? tr("The computer was not suspended: ")
                                                       : tr("The computer was not powered off: ");
  switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
      return what + tr("no login manager answered.");
    default:
      // The service's own words, without control characters.
      return what + tr("the login manager refused (%1).")
                        .arg(QString::fromStdString(display_text(error.message().toStdString())));
  }
}

}  // namespace pelmora
