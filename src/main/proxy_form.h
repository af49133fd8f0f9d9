// The proxy window: a "Use HTTP proxy" box and the server, port, user name and
// password boxes. Toggling the box stores or deletes the five values; the main
// window's activation loads them back. The password goes to the secret store, never
// into the settings file. Worker threads read the window's current proxy through
// current_settings(), from any thread.
#pragma once

#include <QWidget>
#include <mutex>

#include "net/proxy_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace pelmora {

class SecretStore;
class SettingsReader;
class SettingsStore;

class T_proxyForm : public QWidget {
  Q_OBJECT

 public:
  T_proxyForm(const SettingsStore& store, SecretStore& secrets, QWidget* parent = nullptr);

  // The toggle: enables or disables the four boxes and stores or deletes the values.
  // Throws SettingsError when a write fails.
  void ProxyCheckBoxClick();
  void ProxyALCheckBoxClick();
  // The proxy load of the main window's activation, through its open connection.
  void load_proxy(const SettingsReader& reader);

  // The proxy that new HTTP clients use now; safe to call from any thread.
  ProxySettings current_settings() const;

 protected:
  // Leaving the window stores what was typed into it while the proxy is on, so the
  // main window's next load does not put the stored values back over it.
  void changeEvent(QEvent* event) override;

 private:
  void toggle();
  void publish();
  void show_keychain_notice();

  const SettingsStore& store_;
  SecretStore& secrets_;
  QCheckBox* ProxyCheckBox;
  QLineEdit* ServerAdvLUEdit;
  QLineEdit* PortAdvLUEdit;
  QLineEdit* UsernameAdvLUEdit;
  QLineEdit* PasswordAdvLUEdit;
  QLabel* KeychainLabel;

  mutable std::mutex mutex_;
  ProxySettings published_;
};

}  // namespace pelmora
