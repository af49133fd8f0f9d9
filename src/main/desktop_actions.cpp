#include "main/desktop_actions.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace pelmora {
namespace {

constexpr int kFileManagerTimeoutMs = 5000;
// How long an opener is watched, in tenths of a second. An opener that opens what it
// was given ends within it, or started a program in the foreground and waits for it.
constexpr int kOpenerWatchTenths = 50;

// Runs the opener ($1) for the address ($2) in the background and waits at most $3
// tenths of a second for it: the shell ends with the opener's status when it ended
// within that time, else with 0 and leaves the opener running on its own. The shell
// reaps the opener while it waits for sleep, so kill -0 stops finding it once it has
// ended, and wait then gives its status. The arguments are passed, never pasted into
// the script.
constexpr char kWatchScript[] =
    "\"$1\" \"$2\" &\n"
    "opener=$!\n"
    "tenths=0\n"
    "while kill -0 \"$opener\" 2>/dev/null; do\n"
    "  [ \"$tenths\" -ge \"$3\" ] && exit 0\n"
    "  sleep 0.1\n"
    "  tenths=$((tenths + 1))\n"
    "done\n"
    "wait \"$opener\"\n";

// Desktops where Qt itself opens addresses with xdg-open.
bool xdg_desktop() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

QString play_path(const QString& saveto, const QString& filename, QChar separator) {
  QString path = saveto + separator + filename;
  const QString doubled = QString(2, separator);
  // QString::replace works from the left and does not rescan what it put in.
  path.replace(doubled, QString(separator));
  return path;
}

void run_opener(const QString& opener, const QUrl& address, std::function<void()> nothing_opened) {
  auto* process = new QProcess();
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process,
                   [process, nothing_opened](int code, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || code != 0) {
                       nothing_opened();
                     }
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, nothing_opened](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) {
                       nothing_opened();
                       process->deleteLater();
                     }
                   });
  process->start(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"), QString::fromLatin1(kWatchScript), QStringLiteral("sh"), opener,
       address.toString(QUrl::FullyEncoded), QString::number(kOpenerWatchTenths)});
}

void open_with_desktop(const QUrl& address, std::function<void()> nothing_opened) {
  const QString xdg_open = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdg_desktop() && !xdg_open.isEmpty()) {
    run_opener(xdg_open, address, std::move(nothing_opened));
  } else if (!QDesktopServices::openUrl(address)) {
    nothing_opened();
  }
}

void run_and_wait(const QString& file, std::function<void()> nothing_opened) {
  open_with_desktop(QUrl::fromLocalFile(file), std::move(nothing_opened));
}

void show_in_file_manager(const QString& folder, const QString& filename,
                          std::function<void()> nothing_opened) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    open_folder(folder, std::move(nothing_opened));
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
                     if (answered->isError()) {
                       open_folder(folder, nothing_opened);
                     }
                     answered->deleteLater();
                   });
}

void open_folder(const QString& folder, std::function<void()> nothing_opened) {
  open_with_desktop(QUrl::fromLocalFile(folder), std::move(nothing_opened));
}

QString nothing_opened_text(const QUrl& address) {
  // Whole sentences, one for each kind, so that each can be worded on its own.
  if (!address.isLocalFile()) {
    return (address.scheme() == QLatin1String("mailto")
                ? QCoreApplication::translate(
                      "pelmora::DesktopActions",
                      "No program was found to write to the mail address\n%1")
                : QCoreApplication::translate("pelmora::DesktopActions",
                                              "No program was found to open the page\n%1"))
        .arg(address.toString());
  }
  const QString path = address.toLocalFile();
  return (QFileInfo(path).isDir()
              ? QCoreApplication::translate("pelmora::DesktopActions",
                                            "No program was found to open the folder\n%1")
              : QCoreApplication::translate("pelmora::DesktopActions",
                                            "No program was found to open the file\n%1"))
      .arg(QDir::toNativeSeparators(path));
}

}  // namespace pelmora
