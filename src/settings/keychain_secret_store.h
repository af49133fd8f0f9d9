// The desktop's keychain (Secret Service or KWallet on Linux, the Credential Manager
// on Windows) as the program's secret store. Secrets are read once, up front, and
// kept for the session, so reading never waits; writes and deletions go to the
// keychain in the background.
#pragma once

#include <QHash>
#include <QString>

#include "settings/secret_store.h"

namespace pelmora {

class KeychainSecretStore : public SecretStore {
 public:
  // service names the program's entries in the keychain.
  explicit KeychainSecretStore(QString service);

  // Fetches the secret stored under name into the session, waiting for the keychain
  // at most timeout_ms. Call before the windows are shown.
  void load(const QString& name, int timeout_ms);

  QString read(const QString& name) override;
  void write(const QString& name, const QString& secret) override;
  void remove(const QString& name) override;
  bool available() const override { return available_; }

 private:
  void mark_unavailable();

  QString service_;
  QHash<QString, QString> secrets_;
  bool available_ = true;
};

}  // namespace pelmora
