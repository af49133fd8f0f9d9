// Shows the running downloads on the desktop's task bar or dock: the number that run
// and their combined progress, sent as the launcher entry's "Update" signal on the
// session bus for the program's menu entry (application://<app id>.desktop), and
// cleared when nothing runs. Task bars that listen show it; where none listens, or no
// bus answers, nothing happens.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

namespace pelmora {

class LauncherEntry : public QObject {
  Q_OBJECT

 public:
  explicit LauncherEntry(QDBusConnection bus, QObject* parent = nullptr);
  // Clears what it shows.
  ~LauncherEntry() override;

  // Another bus, for tests that listen on a bus of their own.
  void set_bus(QDBusConnection bus);

  // Shows the number of running downloads and their progress from 0 to 1 (hidden when
  // empty); 0 running clears both. Only a change is sent.
  void show(int running, std::optional<double> progress);

  // The menu entry the signal names.
  static QString application_uri();

 private:
  struct Shown {
    int running = 0;
    // Progress in thousandths, or -1 when hidden; finer steps are not worth a signal.
    int permille = -1;
    bool operator==(const Shown&) const = default;
  };
  void send(const Shown& shown);

  QDBusConnection bus_;
  Shown shown_;
};

}  // namespace pelmora
