#include "main/desktop_actions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace pelmora {
namespace {

constexpr int kFileManagerTimeoutMs = 5000;

}  // namespace

QString play_path(const QString& saveto, const QString& filename, QChar separator) {
  QString path = saveto + separator + filename;
  const QString doubled = QString(2, separator);
  // QString::replace works from the left and does not rescan what it put in.
  path.replace(doubled, QString(separator));
  return path;
}

bool run_and_wait(const QString& file) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void show_in_file_manager(const QString& folder, const QString& filename,
                          std::function<void()> nothing_opened) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (!open_folder(folder)) {
      nothing_opened();
    }
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // The bus takes the path as one URI, so names with spaces need no quoting.
  call << QStringList{QUrl::fromLocalFile(folder + QChar('/') + filename).toString()} << QString();
  // The answer is awaited without holding the window's thread.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kFileManagerTimeoutMs));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [folder, nothing_opened](QDBusPendingCallWatcher* answered) {
                     if (answered->isError() && !open_folder(folder)) {
                       nothing_opened();
                     }
                     answered->deleteLater();
                   });
}

bool open_folder(const QString& folder) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace pelmora
