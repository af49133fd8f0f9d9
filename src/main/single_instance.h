// One window per user: the first program of a user takes the application id's name on
// the session bus and offers the freedesktop application interface there; a program
// started after it hands its links over through that interface and ends. The session
// bus is the user's own, and a call from another user is refused as well. Links that
// arrive before the window takes them wait, in order.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QWidget;

namespace pelmora {

class SingleInstance : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  explicit SingleInstance(QDBusConnection bus, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the name, so that later programs hand their links here. False when another
  // program holds it or no bus answers.
  bool claim();
  // Hands the links, in order, to the program that holds the name and asks it to come
  // to the front. True when it took them.
  bool hand_over(const QStringList& links);
  // From now on links that arrive are announced; those that arrived before are
  // announced now. The name is given up when the window closes, so that a program
  // started while the window waits for its downloads opens a window of its own.
  void serve(QWidget* window);
  // Gives the name up.
  void release();

  // The name and object path on the bus.
  static QString service_name();
  static QString object_path();

 public slots:
  // The freedesktop application interface.
  Q_SCRIPTABLE void Activate(const QVariantMap& platform_data);
  Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platform_data);

 signals:
  // Another program of this user was started: the window comes to the front.
  void activated();
  // It handed over these links, in the order they were given.
  void links_arrived(const QStringList& links);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Refuses a call of another user; true when the caller is this user.
  bool caller_is_this_user();

  QDBusConnection bus_;
  bool claimed_ = false;
  QWidget* window_ = nullptr;
  // Links that arrived before serve().
  QStringList waiting_;
};

}  // namespace pelmora
