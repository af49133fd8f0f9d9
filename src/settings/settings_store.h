// The settings store: keys of text values under the current user. On Windows a key is
// the registry key of that path; elsewhere it is an INI file in the user's
// configuration folder whose path follows the key's path (settings_file_in), and the
// key exists once the file does. Every write opens and closes its own connection and
// throws SettingsError when it fails; a load reads all values through one
// SettingsReader. The stored options are the entries of the table in setting_keys.h.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

#include "settings/setting_keys.h"

class QSettings;

namespace pelmora {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One open connection to an existing key, for reading.
class SettingsReader {
 public:
  explicit SettingsReader(std::unique_ptr<QSettings> settings);
  SettingsReader(SettingsReader&&) noexcept;
  SettingsReader& operator=(SettingsReader&&) noexcept;
  ~SettingsReader();

  // The stored text as a 32-bit integer; a missing value, an empty text or a text
  // that is not a decimal integer gives the fallback.
  std::int32_t read_integer(const QString& name, std::int32_t fallback) const;
  // The stored text; empty when the value is missing.
  QString read_text(const QString& name) const;
  // The same for an entry of the table, a number falling back to the entry's default.
  std::int32_t read_integer(const SettingKey& setting) const;
  QString read_text(const SettingKey& setting) const;

 private:
  std::unique_ptr<QSettings> settings_;
};

class SettingsStore {
 public:
  // root is the folder that stands for the current user's hive. Empty selects the
  // platform's place: the registry on Windows, the configuration folder elsewhere.
  explicit SettingsStore(QString root = {});

  // Creates the key when it is missing and stores data as the text value `value`.
  void write_string(const QString& key, const QString& value, const QString& data) const;
  // As write_string, with the number stored as its decimal text.
  void write_integer(const QString& key, const QString& value, std::int32_t data) const;
  // Deletes the value when the key exists; a missing key or value changes nothing.
  void delete_value(const QString& key, const QString& value) const;

  // The same for an entry of the table, in its key. An entry kept in the keychain is
  // never stored here: writing one throws std::logic_error.
  void write(const SettingKey& setting, const QString& data) const;
  void write(const SettingKey& setting, std::int32_t data) const;
  void remove(const SettingKey& setting) const;

  bool key_exists(const QString& key) const;
  // Opens the key without creating it; empty when it does not exist.
  std::optional<SettingsReader> open_key(const QString& key) const;

  // The file that holds the key off the registry.
  QString file_of(const QString& key) const;

 private:
  bool uses_registry() const;
  std::unique_ptr<QSettings> connect(const QString& key) const;

  QString root_;
};

// A key or value name of the table as Qt text.
QString qt_text(std::string_view text);

// Parses a whole text as a 32-bit decimal integer with an optional minus sign.
std::optional<std::int32_t> parse_integer(const QString& text);

}  // namespace pelmora
