// One window per user, with real programs started by the test on a session bus of the
// test's own: a program started while a window runs hands its links over, in order and
// through the Add command, brings the window to the front and ends with status 0; with
// no window running, the program opens one that adds its links; a closing window lets
// the next program open its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QWidget>

#include "bus_window_fixture.h"
#include "main/single_instance.h"

namespace pelmora {
namespace {

using testing::process_until;

class SingleInstanceTest : public testing::BusWindowTest {
 protected:
  ~SingleInstanceTest() override {
    for (QProcess* program : {&first, &second}) {
      if (program->state() != QProcess::NotRunning) {
        program->kill();
        program->waitForFinished(10000);
      }
    }
  }

  // Starts the window program with these arguments on the test's bus.
  void start(QProcess& program, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/pelmora-video-downloader"),
        arguments);
    ASSERT_TRUE(program.waitForStarted(10000));
  }

  // Waits until the program ended by itself; true when it ended with status 0.
  static bool ended_well(QProcess& program) {
    return process_until([&] { return program.state() == QProcess::NotRunning; }) &&
           program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
  }

  QStringList titles() {
    QStringList result;
    for (const ItemView& view : listed()) {
      result.append(QString::fromStdString(view.item.title));
    }
    return result;
  }

  QString link(const std::string& name) {
    Page page;
    page.title = "Clip " + name;
    return QString::fromStdString(serve(name, page));
  }

  QProcess first;
  QProcess second;
};

TEST_F(SingleInstanceTest, ALaterProgramHandsItsLinksToTheWindowAndEnds) {
  SingleInstance instance(bus.connect(QStringLiteral("window")));
  ASSERT_TRUE(instance.claim());
  form().take_links_from(instance);
  ASSERT_FALSE(form().isVisible());

  // What arrives is typed text to the Add command: a text that is no link is refused
  // as if typed, and the links around it are added in their order.
  start(second, {link("two"), QStringLiteral("not a link"), link("three")});
  ASSERT_TRUE(ended_well(second));
  ASSERT_TRUE(process_until([&] { return listed().size() == 2 && shown.size() == 1; }));
  EXPECT_EQ(titles(), QStringList({"Clip two", "Clip three"}));
  EXPECT_EQ(shown, QStringList{"No video to download or link already in list"});
  EXPECT_TRUE(form().isVisible());
  // Autostart is off, so the items wait for Start.
  EXPECT_EQ(item(0).state, ItemState::kReady);

  // Without links, the program only brings the window back.
  form().showMinimized();
  start(second, {});
  ASSERT_TRUE(ended_well(second));
  ASSERT_TRUE(process_until([&] { return !form().isMinimized(); }));
  EXPECT_EQ(listed().size(), 2u);
}

TEST_F(SingleInstanceTest, AClosingWindowGivesTheNameUpAtOnce) {
  // Closed, the window waits for its downloads; a program started meanwhile opens a
  // window of its own instead of handing its links to one that is going.
  SingleInstance instance(bus.connect(QStringLiteral("window")));
  ASSERT_TRUE(instance.claim());
  QWidget window;
  instance.serve(&window);
  QDBusConnection look = bus.connect(QStringLiteral("look"));
  EXPECT_TRUE(look.interface()->isServiceRegistered(SingleInstance::service_name()).value());
  SingleInstance later(bus.connect(QStringLiteral("later")));
  EXPECT_FALSE(later.claim());

  window.close();
  EXPECT_FALSE(look.interface()->isServiceRegistered(SingleInstance::service_name()).value());
  EXPECT_TRUE(later.claim());
}

TEST_F(SingleInstanceTest, WithNoWindowTheProgramOpensOneThatTakesLaterLinks) {
  const QString one = link("one");
  const QString two = link("two");
  start(first, {one});
  // The program's own window grabs the page of its own link.
  ASSERT_TRUE(process_until([&] { return !site.requests_for("/videos/one").empty(); }));
  QDBusConnection look = bus.connect(QStringLiteral("look"));
  EXPECT_TRUE(look.interface()->isServiceRegistered(SingleInstance::service_name()).value());

  start(second, {two});
  ASSERT_TRUE(ended_well(second));
  ASSERT_TRUE(process_until([&] { return !site.requests_for("/videos/two").empty(); }));
  EXPECT_EQ(first.state(), QProcess::Running);
}

}  // namespace
}  // namespace pelmora
