// Desktop notifications through the freedesktop notification service on the session
// bus. A notification offers its default action, so a click on it is announced; when
// no bus or no service answers, nothing is shown and nothing waits.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

namespace pelmora {

class DesktopNotifier : public QObject {
  Q_OBJECT

 public:
  explicit DesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

  // Another bus, for tests that run a service of their own.
  void set_bus(QDBusConnection bus);

  // Shows a notification: summary and body are plain text. category is one of the
  // notification service's standard categories ("transfer.complete", "transfer.error").
  void notify(const QString& summary, const QString& body, const QString& category);

 signals:
  // The user clicked one of this program's notifications.
  void activated();

 private slots:
  void on_action_invoked(uint id, const QString& action);
  void on_closed(uint id, uint reason);

 private:
  void listen();

  QDBusConnection bus_;
  // The notifications of this program that are still shown.
  QSet<uint> shown_;
};

}  // namespace pelmora
