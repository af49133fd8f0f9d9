/*
 * Turns the number of running downloads and their optional progress into the launcher entry
 * "Update" signal on the bus it holds. show() reduces the request to a Shown value in thousandths
 * and compares it with shown_, the last state sent, so calls that round to the same values send
 * nothing. send() writes the map of values and does nothing on a bus that is not connected. The
 * destructor and set_bus() both clear through show(), so a bus that saw a count is told to hide it
 * before it is dropped.
 */
#include "main/launcher_entry.h"

#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace pelmora {
namespace {

const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
// Task bars listen to the interface on any path; the path names this program.
const QString kPath = QStringLiteral("/com/brevando/PelmoraVideoDownloader/LauncherEntry");

}  // namespace

LauncherEntry::LauncherEntry(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

LauncherEntry::~LauncherEntry() {
  // Goes through show(), so a clear is sent only when something is shown.
  show(0, std::nullopt);
}

void LauncherEntry::set_bus(QDBusConnection bus) {
  // The clear reaches the old bus; after the swap shown_ is empty, so the new bus gets nothing
  // until show() is called with a change.
  show(0, std::nullopt);
  bus_ = std::move(bus);
}

QString LauncherEntry::application_uri() {
  return QStringLiteral("application://" PELMORA_APP_ID ".desktop");
}

void LauncherEntry::show(int running, std::optional<double> progress) {
  Shown wanted;
  // A count of zero or below leaves the default Shown, so the progress is dropped with it.
  if (running > 0) {
    wanted.running = running;
    if (progress) {
      // Example: 0.4567 times 1000 is 456.7, rounded to 457; 1.3 is clamped to 1 and gives 1000.
      wanted.permille = static_cast<int>(std::lround(std::clamp(*progress, 0.0, 1.0) * 1000));
    }
  }
  // Compares rounded values: 0.4567 and 0.4571 both give 457, so the second call sends nothing.
  if (wanted == shown_) {
    return;
  }
  shown_ = wanted;
  send(wanted);
}

void LauncherEntry::send(const Shown& shown) {
  if (!bus_.isConnected()) {
    return;
  }
  QDBusMessage update = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Update"));
  const bool progress_visible = shown.permille >= 0;
  // Hidden progress still sends 0.0 beside progress-visible false; 457 thousandths are sent as
  // 0.457.
  update << application_uri()
         << QVariantMap{
                {QStringLiteral("progress"), progress_visible ? shown.permille / 1000.0 : 0.0},
                {QStringLiteral("progress-visible"), progress_visible},
                {QStringLiteral("count"), qint64{shown.running}},
                {QStringLiteral("count-visible"), shown.running > 0}};
  bus_.send(update);
}

}  // namespace pelmora
