// The options that make the program fit the desktop, bound to their controls: whether
// ended downloads are announced by desktop notifications, whether the computer is kept
// awake while downloads run, what happens when all downloads have ended, whether the download list
// is kept between runs, whether converted files carry the video's title and address, and the main
// window's size and place. They live in the desktop key beside
// the settings key (setting_keys.h). Each change of a box is stored at once; the main window's load
// shows them again, storing nothing.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include "main/when_all_ended.h"

class QCheckBox;
class QComboBox;
class QWidget;

namespace pelmora {

class SettingBinder;
class SettingsStore;

class DesktopSettings : public QObject {
  Q_OBJECT

 public:
  explicit DesktopSettings(const SettingsStore& store, QObject* parent = nullptr);

  // The box that turns the notifications on and off. Ticked by default; unticked it
  // stores "notifications" = "0", ticked again it deletes the value.
  void bind_notifications(QCheckBox* box);
  bool notifications_enabled() const;

  // The box that keeps the computer awake while downloads run. Ticked by default;
  // unticked it stores "keepawake" = "0", ticked again it deletes the value.
  void bind_keep_awake(QCheckBox* box);
  bool keep_awake_enabled() const;

  // The box that writes the video's title, page address and date into converted files.
  // Ticked by default; unticked it stores "filetags" = "0", ticked again it deletes the
  // value.
  void bind_file_tags(QCheckBox* box);
  bool file_tags_enabled() const;

  // The "When all downloads end" list, filled with when_all_ended_captions(). "Do
  // nothing" by default, which deletes the value; another choice stores its position
  // as "whenallended".
  void bind_when_all_ended(QComboBox* list);
  WhenAllEnded when_all_ended() const;

  // The box that keeps the download list between runs. Unticked by default; ticked it
  // stores "keeplist" = "1", unticked it deletes the value. Its stored state is read
  // at once, so the list can be loaded before the window's first load.
  void bind_keep_list(QCheckBox* box);
  bool keep_list_enabled() const;

  // The main window: placed where it was last left, else centred at its default client
  // size; kept on the screen with its caption once the window system has framed it;
  // its geometry stored when it closes or the program quits, and deleted while it is
  // where it was first placed.
  void bind_window(QWidget* window, QSize default_size);
  void save_geometry();

  // Reads the bound options from their key, as part of the main window's load at
  // every activation; a read error throws SettingsError as the other reads do.
  void load();

 signals:
  // The user turned keeping the list on or off.
  void keep_list_changed(bool keep);
  // Keeping the computer awake was turned on or off, by the user or a load.
  void keep_awake_changed();
  // Writing tags into converted files was turned on or off, by the user or a load.
  void file_tags_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool restore_geometry();
  void keep_on_screen();

  const SettingsStore& store_;
  SettingBinder* binder_;
  QCheckBox* notifications_ = nullptr;
  QCheckBox* keep_awake_ = nullptr;
  QCheckBox* file_tags_ = nullptr;
  QComboBox* when_all_ended_ = nullptr;
  QCheckBox* keep_list_ = nullptr;
  QWidget* window_ = nullptr;
  // The geometry the window got from the default placement; empty when it came from
  // the stored value, which then is written back as it is.
  QRect placed_;
  bool kept_on_screen_ = false;
};

}  // namespace pelmora
