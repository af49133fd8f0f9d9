/*
 * Maps each key either to a registry key under HKEY_CURRENT_USER (on Windows with no root) or to
 * an INI file placed by settings_file_in under the root or the configuration folder. connect opens
 * a fresh QSettings for each write or deletion. open_key returns a SettingsReader only for a key
 * that already exists, and that reader accepts only text values. Writes to a file first make its
 * folder, then sync at once, and a failed sync becomes a SettingsError. Table entries go through
 * the same calls, and secrets are refused.
 */
#include "settings/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <charconv>

namespace pelmora {
namespace {

// The key's path components without the empty ones that the backslashes leave.
QStringList components_of(const QString& key) {
  // For "\SOFTWARE\A\B\" this gives SOFTWARE, A, B.
  return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

std::string quoted(const QString& name) {
  return "'" + name.toStdString() + "'";
}

void check_written(QSettings& settings, const QString& value) {
  // sync flushes the value now, so status() shows a failed write before the call returns.
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    throw SettingsError("Failed to set data for " + quoted(value));
  }
}

}  // namespace

QString qt_text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::int32_t> parse_integer(const QString& text) {
  const std::string bytes = text.toStdString();
  const char* first = bytes.data();
  const char* last = bytes.data() + bytes.size();
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // from_chars on "12x" stops at x, so end != last rejects the trailing text; " -5" and "+5" are
  // refused by from_chars itself, and a number outside 32 bits gives an error.
  if (bytes.empty() || error != std::errc{} || end != last) {
    return std::nullopt;
  }
  return number;
}

SettingsReader::SettingsReader(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)) {}
SettingsReader::SettingsReader(SettingsReader&&) noexcept = default;
SettingsReader& SettingsReader::operator=(SettingsReader&&) noexcept = default;
SettingsReader::~SettingsReader() = default;

QString SettingsReader::read_text(const QString& name) const {
  const QVariant stored = settings_->value(name);
  if (!stored.isValid()) {
    return {};
  }
  // Only text values belong to the key; anything else is an error, as a registry
  // value of another type would be.
  if (stored.typeId() != QMetaType::QString) {
    throw SettingsError("Invalid data type for " + quoted(name));
  }
  return stored.toString();
}

std::int32_t SettingsReader::read_integer(const QString& name, std::int32_t fallback) const {
  // A missing value and an empty one both read as "" and fail parse_integer, so either gives the
  // fallback; "abc" does too.
  return parse_integer(read_text(name)).value_or(fallback);
}

std::int32_t SettingsReader::read_integer(const SettingKey& setting) const {
  return read_integer(qt_text(setting.name), setting.fallback);
}

QString SettingsReader::read_text(const SettingKey& setting) const {
  return read_text(qt_text(setting.name));
}

SettingsStore::SettingsStore(QString root) : root_(std::move(root)) {}

bool SettingsStore::uses_registry() const {
#ifdef Q_OS_WIN
  // A non-empty root selects INI files even on Windows.
  return root_.isEmpty();
#else
  return false;
#endif
}

QString SettingsStore::file_of(const QString& key) const {
  const QString root = root_.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           : root_;
  // With root "/cfg" and kSettingsKey this yields "/cfg/Brevando/Pelmora Video Downloader.conf".
  return QString::fromStdString(settings_file_in(root.toStdString(), key.toStdString()));
}

std::unique_ptr<QSettings> SettingsStore::connect(const QString& key) const {
  if (uses_registry()) {
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\") + components_of(key).join(QLatin1Char('\\')),
        QSettings::NativeFormat);
  }
  return std::make_unique<QSettings>(file_of(key), QSettings::IniFormat);
}

bool SettingsStore::key_exists(const QString& key) const {
  if (uses_registry()) {
    QStringList parts = components_of(key);
    // The last component is looked up among its parent's child groups, ignoring case as registry
    // names do.
    const QString name = parts.takeLast();
    const QSettings parent(QStringLiteral("HKEY_CURRENT_USER\\") + parts.join(QLatin1Char('\\')),
                           QSettings::NativeFormat);
    return parent.childGroups().contains(name, Qt::CaseInsensitive);
  }
  return QFileInfo(file_of(key)).isFile();
}

void SettingsStore::write_string(const QString& key, const QString& value,
                                 const QString& data) const {
  if (!uses_registry()) {
    const QString folder = QFileInfo(file_of(key)).absolutePath();
    // The folder of the INI file is made first; mkpath also succeeds when the folder exists
    // already.
    if (!QDir().mkpath(folder)) {
      throw SettingsError("Failed to create key " + key.toStdString());
    }
  }
  const std::unique_ptr<QSettings> settings = connect(key);
  settings->setValue(value, data);
  check_written(*settings, value);
}

void SettingsStore::write_integer(const QString& key, const QString& value,
                                  std::int32_t data) const {
  write_string(key, value, QString::number(data));
}

void SettingsStore::delete_value(const QString& key, const QString& value) const {
  // A missing key is left untouched: no connection is opened to it.
  if (!key_exists(key)) {
    return;
  }
  const std::unique_ptr<QSettings> settings = connect(key);
  if (!settings->contains(value)) {
    return;
  }
  settings->remove(value);
  settings->sync();
}

void SettingsStore::write(const SettingKey& setting, const QString& data) const {
  if (setting.kind == SettingKind::kSecret) {
    // A secret never reaches the key: the call throws logic_error, not SettingsError.
    throw std::logic_error("'" + std::string(setting.name) + "' belongs in the keychain");
  }
  write_string(qt_text(setting.key), qt_text(setting.name), data);
}

void SettingsStore::write(const SettingKey& setting, std::int32_t data) const {
  // The number is stored as decimal text, so -1 becomes "-1", and it is read back through
  // parse_integer.
  write(setting, QString::number(data));
}

void SettingsStore::remove(const SettingKey& setting) const {
  delete_value(qt_text(setting.key), qt_text(setting.name));
}

std::optional<SettingsReader> SettingsStore::open_key(const QString& key) const {
  if (!key_exists(key)) {
    return std::nullopt;
  }
  return SettingsReader(connect(key));
}

}  // namespace pelmora
