/*
 * Asks the chosen service for a sleep lock and holds at most one. set_running() records the wanted
 * number, and take() sends an Inhibit call without waiting for it. on_taken() or on_refused() ends
 * that call and runs take() again, so a number that changed meanwhile is asked for next. A new
 * lock replaces the held one only after it has arrived.
 */
#include "main/sleep_inhibitor.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QVariantMap>
#include <algorithm>

namespace pelmora {
namespace {

const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The portal's flag for suspending the computer.
constexpr uint kPortalSuspend = 4;
// How long a call may wait for the service before it is given up.
constexpr int kCallTimeoutMs = 5000;

bool in_flatpak() {
  return QFile::exists(QStringLiteral("/.flatpak-info"));
}

}  // namespace

// bus_ reads service_, which is declared before it and so is already set.
SleepInhibitor::SleepInhibitor(QObject* parent)
    : QObject(parent),
      service_(in_flatpak() ? Service::kPortal : Service::kLoginManager),
      bus_(service_ == Service::kPortal ? QDBusConnection::sessionBus()
                                        : QDBusConnection::systemBus()) {}

SleepInhibitor::~SleepInhibitor() {
  release();
}

void SleepInhibitor::use(Service service, QDBusConnection bus) {
  release();
  service_ = service;
  bus_ = std::move(bus);
  asking_for_.reset();
  // Cleared so that the new service is asked even for a number the former one refused.
  refused_for_ = 0;
  take();
}

QString SleepInhibitor::reason(int running) {
  return running == 1 ? tr("Downloading 1 video") : tr("Downloading %1 videos").arg(running);
}

void SleepInhibitor::set_running(int running) {
  // A negative count is taken as 0. At 0 a call still in flight is not cancelled; on_taken() drops
  // its lock when it arrives.
  wanted_ = std::max(running, 0);
  if (wanted_ == 0) {
    release();
    refused_for_ = 0;
    return;
  }
  take();
}

// Example: with a lock held for 2, set_running(3) asks for 3. A set_running(4) while that call
// runs only records 4, and the answer for 3 leads to a call for 4. A refused number is not asked
// for again until the count changes.
void SleepInhibitor::take() {
  if (wanted_ == 0 || asking_for_ || wanted_ == refused_for_ ||
      (held_ && held_->running == wanted_)) {
    return;
  }
  QDBusMessage call;
  if (service_ == Service::kLoginManager) {
    call = QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginInterface,
                                          QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QCoreApplication::applicationName() << reason(wanted_)
         << QStringLiteral("block");
  } else {
    call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface,
                                          QStringLiteral("Inhibit"));
    // The empty string is the portal's parent window identifier; the options carry the reason.
    call << QString() << kPortalSuspend << QVariantMap{{QStringLiteral("reason"), reason(wanted_)}};
  }
  // The answer comes later; the window never waits for the service.
  if (bus_.isConnected() && bus_.callWithCallback(call, this, SLOT(on_taken(QDBusMessage)),
                                                  SLOT(on_refused(QDBusError)), kCallTimeoutMs)) {
    asking_for_ = wanted_;
  } else {
    // With no bus, or a call that cannot be sent, the number counts as refused and is not retried.
    refused_for_ = wanted_;
  }
}

void SleepInhibitor::on_taken(const QDBusMessage& reply) {
  const int asked = asking_for_.value_or(0);
  asking_for_.reset();
  Lock lock{asked, {}, {}};
  const QVariant answer = reply.arguments().value(0);
  if (service_ == Service::kLoginManager) {
    lock.descriptor = answer.value<QDBusUnixFileDescriptor>();
  } else {
    lock.handle = answer.value<QDBusObjectPath>().path();
  }
  // An answer with neither a valid descriptor nor a handle counts as a refusal of that number.
  if (!lock.descriptor.isValid() && lock.handle.isEmpty()) {
    refused_for_ = asked;
  } else if (wanted_ == 0) {
    // Nothing runs any more: the new lock goes at once.
    drop(std::move(lock));
  } else {
    // The new lock holds before the old one goes, so the computer is never left free.
    std::optional<Lock> former = std::move(held_);
    held_ = std::move(lock);
    if (former) {
      drop(std::move(*former));
    }
  }
  // Asks again when the count changed while the call ran.
  take();
}

void SleepInhibitor::on_refused(const QDBusError&) {
  refused_for_ = asking_for_.value_or(0);
  asking_for_.reset();
  take();
}

void SleepInhibitor::release() {
  if (held_) {
    Lock lock = std::move(*held_);
    // held_ is emptied before the lock goes, so holding() is already false.
    held_.reset();
    drop(std::move(lock));
  }
}

void SleepInhibitor::drop(Lock lock) {
  // The login manager's descriptor closes when this last copy of it goes.
  if (!lock.handle.isEmpty() && bus_.isConnected()) {
    // The portal request is closed without waiting for its answer.
    bus_.send(QDBusMessage::createMethodCall(kPortalService, lock.handle, kRequestInterface,
                                             QStringLiteral("Close")));
  }
}

}  // namespace pelmora
