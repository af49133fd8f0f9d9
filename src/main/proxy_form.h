// The proxy window "Proxy Settings": a "Use HTTP proxy" box, the server, port, user
// name and password boxes, and a Close button; it belongs to the main window and opens
// centred on it. Toggling the box stores or deletes the five values; the main
// window's activation loads them back. The password goes to the secret store, never
// into the settings file. The main window reads the current proxy through
// current_settings() whenever it starts a grab or a download.
#pragma once

#include <QWidget>
#include <mutex>

#include "util/proxy_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmora {

class SecretStore;
class SettingsReader;
class SettingsStore;

class T_proxyForm : public QWidget {
  Q_OBJECT

 public:
  // owner: the main window, which the proxy window stays with and opens centred on.
  T_proxyForm(const SettingsStore& store, SecretStore& secrets, QWidget* owner = nullptr);

  // The toggle: enables or disables the four boxes and stores or deletes the values.
  // Throws SettingsError when a write fails.
  void ProxyCheckBoxClick();
  void ProxyALCheckBoxClick();
  // The proxy load of the main window's activation, through its open connection.
  void load_proxy(const SettingsReader& reader);

  // The proxy that grabs and downloads started now use; safe to call from any thread.
  ProxySettings current_settings() const;

 protected:
  // Leaving the window stores what was typed into it while the proxy is on, so the
  // main window's next load does not put the stored values back over it.
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void toggle();
  void publish();
  void show_keychain_notice();
  // Puts the notice (when shown) and the Close button below the boxes and sizes the
  // window to hold them.
  void lay_out_bottom();

  const SettingsStore& store_;
  SecretStore& secrets_;
  QCheckBox* ProxyCheckBox;
  QLineEdit* ServerAdvLUEdit;
  QLineEdit* PortAdvLUEdit;
  QLineEdit* UsernameAdvLUEdit;
  QLineEdit* PasswordAdvLUEdit;
  QLabel* KeychainLabel;
  QPushButton* CloseButton;

  mutable std::mutex mutex_;
  ProxySettings published_;
};

}  // namespace pelmora
