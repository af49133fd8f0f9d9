/*
 * Keeps one running window per user over D-Bus. The first program calls claim(), which exports
 * this object's scriptable slots and takes the application's bus name. A later program calls
 * hand_over() to pass its links to the holder through Activate or Open. Links that arrive before
 * serve() gets the window wait in waiting_. Closing the served window gives up the name.
 */
#include "main/single_instance.h"

#include <unistd.h>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace pelmora {
namespace {

// Activate and Open are called on this interface name.
const QString kInterface = QStringLiteral("org.freedesktop.Application");
// How long a program waits for the window to take its links before it opens its own.
constexpr int kHandOverTimeoutMs = 5000;

}  // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

SingleInstance::~SingleInstance() {
  release();
}

QString SingleInstance::service_name() {
  return QStringLiteral(PELMORA_APP_ID);
}

QString SingleInstance::object_path() {
  // The freedesktop rule: the application id with its dots as slashes.
  return QStringLiteral("/") + service_name().replace(QLatin1Char('.'), QLatin1Char('/'));
}

// Returns false without a bus or its interface, so the caller can run without a single instance.
bool SingleInstance::claim() {
  if (!bus_.isConnected() || bus_.interface() == nullptr) {
    return false;
  }
  // The object is there before the name, so a caller that finds the name finds it.
  if (!bus_.registerObject(object_path(), this, QDBusConnection::ExportScriptableSlots)) {
    return false;
  }
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      bus_.interface()->registerService(service_name(), QDBusConnectionInterface::DontQueueService,
                                        QDBusConnectionInterface::DontAllowReplacement);
  claimed_ = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
  if (!claimed_) {
    // Without the name the exported object is withdrawn again, so only the holder exports it.
    bus_.unregisterObject(object_path());
  }
  return claimed_;
}

bool SingleInstance::hand_over(const QStringList& links) {
  if (!bus_.isConnected()) {
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      service_name(), object_path(), kInterface,
      links.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
  if (!links.isEmpty()) {
    call << links;
  }
  // Both methods end with an empty platform-data map.
  call << QVariantMap();
  // A bus that would start the program for the call would start a second window.
  call.setAutoStartService(false);
  // Blocks for up to 5 s; an error reply such as AccessDenied, or no answer at all, returns false.
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kHandOverTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::serve(QWidget* window) {
  window_ = window;
  window->installEventFilter(this);
  if (!waiting_.isEmpty()) {
    // Links received before a window existed are sent once and waiting_ is left empty.
    emit links_arrived(std::exchange(waiting_, {}));
  }
}

// claimed_ makes a second call, such as the destructor's after a close, do nothing.
void SingleInstance::release() {
  if (!claimed_) {
    return;
  }
  claimed_ = false;
  bus_.interface()->unregisterService(service_name());
  bus_.unregisterObject(object_path());
}

// Giving up the name when the window closes lets a new program claim it while this one is still
// ending; the event still reaches the window.
bool SingleInstance::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Close) {
    release();
  }
  return QObject::eventFilter(watched, event);
}

bool SingleInstance::caller_is_this_user() {
  // The caller's Unix user id, from the bus daemon, must equal this process's; any other caller
  // gets an AccessDenied error reply.
  const QDBusReply<uint> caller = connection().interface()->serviceUid(message().service());
  if (caller.isValid() && caller.value() == ::getuid()) {
    return true;
  }
  sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only this user may hand over links"));
  return false;
}

void SingleInstance::Activate(const QVariantMap&) {
  // An Activate that arrives before a window is served is dropped.
  if (caller_is_this_user() && window_ != nullptr) {
    emit activated();
  }
}

void SingleInstance::Open(const QStringList& uris, const QVariantMap&) {
  if (!caller_is_this_user()) {
    return;
  }
  if (window_ == nullptr) {
    waiting_ += uris;
    return;
  }
  emit activated();
  emit links_arrived(uris);
}

}  // namespace pelmora
