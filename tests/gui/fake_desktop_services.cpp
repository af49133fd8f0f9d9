/*
 * Serves the window tests' own login manager, inhibit portal and launcher entry listener on a test
 * bus, and records what the program asks of them. A login manager lock is a pipe, and whether the
 * program let it go is read by polling the end the fake keeps. A portal lock is a request object
 * that counts as released once its Close slot is called. Each serve or listen call must succeed
 * before the program talks to that bus.
 */
#include "fake_desktop_services.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace pelmora::testing {

// The kept read ends belong to the fake, so they are closed here.
FakeLoginManager::~FakeLoginManager() {
  for (const Lock& lock : taken) {
    ::close(lock.kept_end);
  }
}

bool FakeLoginManager::serve(QDBusConnection bus) {
  return bus.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                            QDBusConnection::ExportAllSlots) &&
         bus.registerService(QStringLiteral("org.freedesktop.login1"));
}

QDBusUnixFileDescriptor FakeLoginManager::Inhibit(const QString& what, const QString& who,
                                                  const QString& why, const QString& mode) {
  // The lock is a pipe, as the login manager's: it lasts until every copy of the end
  // handed out is closed, which the kept end then reads as a hang-up.
  int ends[2];
  // If the pipe cannot be made, an empty descriptor is returned and no lock is recorded.
  if (::pipe(ends) != 0) {
    return {};
  }
  taken.append({what, who, why, mode, ends[0]});
  // The handed descriptor holds its own duplicate, so closing the write end here leaves the
  // program's copy as the only one that keeps the pipe open.
  const QDBusUnixFileDescriptor handed(ends[1]);
  ::close(ends[1]);
  return handed;
}

void FakeLoginManager::record_power_call(const QString& method, bool interactive) {
  power_calls.append({method, interactive});
  // The call is recorded before any refusal, so a refused request still counts.
  if (!refusal.isEmpty()) {
    sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
                   refusal);
  }
}

bool FakeLoginManager::released(int i) const {
  pollfd kept{taken.at(i).kept_end, POLLIN, 0};
  // A zero timeout keeps the check from blocking; hang-up is seen only once every write end is
  // closed.
  return ::poll(&kept, 1, 0) == 1 && (kept.revents & POLLHUP) != 0;
}

int FakeLoginManager::held() const {
  int count = 0;
  for (int i = 0; i < taken.size(); ++i) {
    count += released(i) ? 0 : 1;
  }
  return count;
}

bool FakeInhibitPortal::serve(QDBusConnection bus) {
  bus_ = bus;
  return bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                            QDBusConnection::ExportAllSlots) &&
         bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

QDBusObjectPath FakeInhibitPortal::Inhibit(const QString&, uint flags, const QVariantMap& options) {
  // Paths count from 1 by locks taken, e.g. the third call gets .../test/3.
  const QString path =
      QStringLiteral("/org/freedesktop/portal/desktop/request/test/%1").arg(taken.size() + 1);
  // The vector owns each request, keeping it alive for its bus object and for the pointer kept in
  // taken.
  auto& request = requests_.emplace_back(std::make_unique<FakePortalRequest>());
  bus_.registerObject(path, request.get(), QDBusConnection::ExportAllSlots);
  taken.append({flags, options, request.get()});
  return QDBusObjectPath(path);
}

int FakeInhibitPortal::held() const {
  return static_cast<int>(std::count_if(taken.begin(), taken.end(),
                                        [](const Lock& lock) { return !lock.request->closed; }));
}

bool LauncherListener::listen(QDBusConnection bus) {
  // Empty service and path match Update signals from any sender and object.
  return bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                     QStringLiteral("Update"), this, SLOT(on_update(QString, QVariantMap)));
}

void LauncherListener::on_update(const QString& uri, const QVariantMap& properties) {
  updates.append({uri, properties});
}

}  // namespace pelmora::testing
