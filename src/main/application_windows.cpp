#include "main/application_windows.h"

#include <QApplication>

#include "main/glyphs.h"
#include "util/proxy_settings.h"

namespace pelmora {

void configure_application() {
  QApplication::setOrganizationName(QStringLiteral("Brevando"));
  QApplication::setApplicationName(QString::fromLatin1(kProductName));
  QApplication::setApplicationVersion(QString::fromLatin1(kProductVersion));
  QApplication::setWindowIcon(glyph_icon(Glyph::Program));
  // Ties the windows to the installed menu entry, so task bars show its name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(PELMORA_APP_ID));
}

ApplicationWindows::ApplicationWindows(const SettingsStore& store, SecretStore& secrets)
    : _mainForm(store),
      _proxyForm(store, secrets, &_mainForm),
      _waitForm(&_mainForm),
      _InfoForm(&_mainForm) {
  _mainForm.attach(&_proxyForm, &_waitForm, &_InfoForm);
}

ApplicationWindows::~ApplicationWindows() {
  _mainForm.stop_workers(T_mainForm::kCloseWait);
}

}  // namespace pelmora
