// Runs the window tests inside one QApplication on the offscreen platform, with a
// home folder of their own so that the user's folders and settings stay untouched,
// and away from the desktop's session bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char* argv[]) {
  QTemporaryDir home;
  if (!home.isValid()) {
    return 1;
  }
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
  qputenv("XDG_STATE_HOME", (home.path() + QStringLiteral("/.local/state")).toUtf8());
  // No test talks to the desktop's own buses: no notification of a test shows on a
  // developer's screen, and no test keeps the machine awake. The tests that need a bus
  // start one of their own.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pelmora Video Downloader"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
