// A secret store in memory for the window tests; it can play a desktop without a
// keychain.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "settings/secret_store.h"

namespace pelmora::testing {

class MemorySecretStore : public SecretStore {
 public:
  QString read(const QString& name) override { return secrets.value(name); }
  void write(const QString& name, const QString& secret) override { secrets.insert(name, secret); }
  void remove(const QString& name) override { secrets.remove(name); }
  bool available() const override { return answers; }

  // Plays a keychain that stops answering.
  void fail() {
    answers = false;
    report_unavailable();
  }

  std::optional<QString> stored(const QString& name) const {
    const auto found = secrets.constFind(name);
    return found == secrets.constEnd() ? std::nullopt : std::optional<QString>(*found);
  }

  QHash<QString, QString> secrets;
  bool answers = true;
};

}  // namespace pelmora::testing
