// The window's two limits on how downloads use the machine, with their controls:
// "Downloads at once" (a spin box; 0, shown as "No limit", or an emptied box is no
// limit) and "Speed limit" (a drop-down list of a few speeds that also takes a typed
// one, such as "300K" or "1.5 MiB/s"), and the status line under the list that shows
// the speed limit while one holds. A change applies to the download session at once,
// also while downloads run, and is stored in the desktop key ("parallel",
// "ratelimit"); a speed the list cannot read is refused in the status line and
// changes nothing. The stored limits are applied when the controls are bound and again
// at every load of the main window, storing nothing.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QSpinBox;

namespace pelmora {

class DownloadSession;
class SettingBinder;
class SettingsStore;

class TransferLimits : public QObject {
  Q_OBJECT

 public:
  // The highest number the spin box takes.
  static constexpr int kMostAtOnce = 99;
  // The speeds the list offers after "No limit", in bytes per second.
  static constexpr std::int64_t kChoices[] = {256 * 1024,      512 * 1024,      1024 * 1024,
                                              2 * 1024 * 1024, 5 * 1024 * 1024, 10 * 1024 * 1024};

  TransferLimits(const SettingsStore& store, DownloadSession& session, QObject* parent = nullptr);

  void bind(QSpinBox* parallel, QComboBox* speed, QLabel* status);
  // Reads both limits from the desktop key and applies them; a read error throws
  // SettingsError as the window's other reads do.
  void load();

  // The bytes per second a text of the speed list names: "No limit" or an empty text
  // 0, else a number with K, M or G and an optional "iB/s" or "B/s", a comma or a dot
  // before the decimals. Nothing when it names no speed.
  static std::optional<std::int64_t> read_speed(const QString& text);

 signals:
  // The user changed the speed limit to one the list could read.
  void speed_changed();

 private:
  // The speed list was chosen from or typed into: its text becomes the limit.
  void speed_entered();
  // Applies a speed limit, shows it in the list and the status line.
  void apply_speed(std::int64_t bytes_per_second);
  // The list shows the limit as the speed's text, or "No limit".
  void show_speed(std::int64_t bytes_per_second);
  QString speed_text(std::int64_t bytes_per_second) const;

  const SettingsStore& store_;
  DownloadSession& session_;
  SettingBinder* binder_;
  QSpinBox* parallel_ = nullptr;
  QComboBox* speed_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace pelmora
