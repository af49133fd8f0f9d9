/*
 * Keeps the secrets in a hash for the session and passes each write and deletion on to the
 * keychain as a job that runs in the background. load is the only call here that blocks: it runs a
 * local event loop until the read job finishes or the timeout fires. A keychain error other than a
 * missing entry, or a read that times out, turns available_ off and reports it once; after that,
 * writes and removals change only the hash.
 */
#include "settings/keychain_secret_store.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QTimer>

namespace pelmora {

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

void KeychainSecretStore::load(const QString& name, int timeout_ms) {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setKey(name);
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  bool finished = false;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    if (job->error() == QKeychain::NoError) {
      secrets_.insert(name, job->textData());
    } else if (job->error() != QKeychain::EntryNotFound) {
      mark_unavailable();
    }
  });
  job->start();
  deadline.start(timeout_ms);
  // ExcludeUserInputEvents keeps clicks and key presses from being handled while the read waits.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!finished) {
    // The job deletes itself when it ends; it no longer reaches this function.
    QObject::disconnect(job, nullptr, &loop, nullptr);
    mark_unavailable();
  }
}

QString KeychainSecretStore::read(const QString& name) {
  return secrets_.value(name);
}

void KeychainSecretStore::write(const QString& name, const QString& secret) {
  const auto known = secrets_.constFind(name);
  // An unchanged secret starts no job.
  if (known != secrets_.constEnd() && *known == secret) {
    return;
  }
  secrets_.insert(name, secret);
  if (!available_) {
    return;
  }
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setKey(name);
  job->setTextData(secret);
  QObject::connect(job, &QKeychain::Job::finished, job, [this, job] {
    if (job->error() != QKeychain::NoError) {
      mark_unavailable();
    }
  });
  job->start();
}

void KeychainSecretStore::remove(const QString& name) {
  // A name that is not in the hash is never deleted from the keychain.
  const bool known = secrets_.remove(name) > 0;
  if (!available_ || !known) {
    return;
  }
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setKey(name);
  QObject::connect(job, &QKeychain::Job::finished, job, [this, job] {
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
      mark_unavailable();
    }
  });
  job->start();
}

// Only the first failure is reported, so the handler runs at most once.
void KeychainSecretStore::mark_unavailable() {
  if (!available_) {
    return;
  }
  available_ = false;
  report_unavailable();
}

}  // namespace pelmora
