// Where the proxy password is kept instead of the settings file: a store of named
// secrets, the desktop's keychain in the program and an in-memory one in tests.
#pragma once

#include <QString>
#include <functional>
#include <utility>

namespace pelmora {

class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // The secret stored under name; empty when there is none.
  virtual QString read(const QString& name) = 0;
  virtual void write(const QString& name, const QString& secret) = 0;
  virtual void remove(const QString& name) = 0;
  // False once no keychain answered: secrets then live for this session only.
  virtual bool available() const = 0;

  // Called on the window's thread when the keychain turns out not to answer.
  void set_unavailable_handler(std::function<void()> handler) {
    unavailable_handler_ = std::move(handler);
  }

 protected:
  void report_unavailable() const {
    if (unavailable_handler_) {
      unavailable_handler_();
    }
  }

 private:
  std::function<void()> unavailable_handler_;
};

}  // namespace pelmora
