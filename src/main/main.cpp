// The window program: creates the four windows and runs the message loop.
#include <QApplication>

#include "main/application_windows.h"
#include "settings/keychain_secret_store.h"
#include "settings/settings_store.h"
#include "sys/open_file_limit.h"

int main(int argc, char* argv[]) {
  pelmora::raise_open_file_limit();
  QApplication app(argc, argv);
  pelmora::configure_application();

  const pelmora::SettingsStore store;
  pelmora::KeychainSecretStore secrets(QString::fromLatin1(pelmora::kProductName));
  // The proxy password is read once, before any window can ask for it.
  secrets.load(pelmora::qt_text(pelmora::setting::kProxyPassword.name), 5000);

  pelmora::ApplicationWindows windows(store, secrets);
  windows._mainForm.show();
  windows._mainForm.activateWindow();
  return QApplication::exec();
}
