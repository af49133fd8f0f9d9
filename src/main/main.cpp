// The window program: hands its links to the window of this user that runs already,
// or creates the four windows, adds its links and runs the message loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>

#include "main/application_windows.h"
#include "main/setting_binder.h"
#include "main/single_instance.h"
#include "main/translations.h"
#include "settings/keychain_secret_store.h"
#include "settings/settings_store.h"
#include "sys/open_file_limit.h"

namespace {

// Whether the stored options name a proxy, and with it a password in the keychain. A
// key that cannot be read counts as one: the window's load reports the error.
bool proxy_stored(const pelmora::SettingsStore& store) {
  try {
    const std::optional<pelmora::SettingsReader> reader =
        store.open_key(QString::fromLatin1(pelmora::kSettingsKey));
    return pelmora::SettingBinder::stored_flag(reader ? &*reader : nullptr,
                                               pelmora::setting::kProxy);
  } catch (const pelmora::SettingsError&) {
    return true;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  pelmora::raise_open_file_limit();
  QApplication app(argc, argv);
  pelmora::configure_application();
  const pelmora::Translations translations;

  QCommandLineParser parser;
  parser.setApplicationDescription(QCoreApplication::translate(
      "main",
      "Saves videos from the Pelmora video site. The addresses are added to the list of the "
      "window that runs already, else of a new window."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("URL"),
                               QCoreApplication::translate("main", "Video pages to add."),
                               QStringLiteral("[URL...]"));
  parser.process(app);
  const QStringList links = parser.positionalArguments();

  pelmora::SingleInstance instance(QDBusConnection::sessionBus());
  if (!instance.claim() && instance.hand_over(links)) {
    return 0;
  }

  const pelmora::SettingsStore store;
  pelmora::KeychainSecretStore secrets(QString::fromLatin1(pelmora::kProductName));
  // The proxy password is read once, before any window can ask for it. The keychain
  // keeps one only while a proxy is stored; without one it is not woken at all, which
  // spares the start the keychain library and its bus connection.
  if (proxy_stored(store)) {
    secrets.load(pelmora::qt_text(pelmora::setting::kProxyPassword.name), 5000);
  }

  pelmora::ApplicationWindows windows(store, secrets);
  windows._mainForm.add_links(links);
  windows._mainForm.take_links_from(instance);
  windows._mainForm.show();
  windows._mainForm.activateWindow();
  return QApplication::exec();
}
