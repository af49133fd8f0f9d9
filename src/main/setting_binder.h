// Binds option controls to their entries of the settings table. Every change of a
// bound control is stored at once, and a value at its default is deleted rather than
// written; load() puts the stored values back into the controls, in the order they were
// bound. A write that fails on a user's change shows its error in the error box; a
// write that fails during a load throws SettingsError out of load(), which ends it.
// Controls whose rule goes beyond this bind through the general bind() (see
// option_rules.h).
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "settings/setting_keys.h"

class QCheckBox;
class QComboBox;

namespace pelmora {

class SettingsReader;
class SettingsStore;

class SettingBinder : public QObject {
  Q_OBJECT

 public:
  // How a load meets the bound check boxes.
  enum class Load {
    // A stored state other than the default is applied as the user's change would be,
    // and so stored again; a missing value or the default leaves the box as it is.
    kAsChange,
    // The box shows the stored state, or the default when none is stored, and nothing
    // is stored.
    kQuietly,
  };

  // Runs at every load with the key's open reader; nullptr when the key does not exist.
  using Loader = std::function<void(const SettingsReader* reader)>;

  SettingBinder(const SettingsStore& store, Load load, QObject* parent = nullptr);

  // A check box for a flag: ticking or unticking it stores the state that is not the
  // default and deletes the value at the default.
  void bind(QCheckBox* box, const SettingKey& setting);
  // A drop-down list for a number: a click stores the selected position when it is above
  // the default and deletes the value otherwise. A load selects a stored position above
  // the default when the list has it; when the key exists but holds no such position, it
  // selects position_when_unset if given. A selection made by a load stores nothing.
  void bind(QComboBox* list, const SettingKey& setting,
            std::optional<int> position_when_unset = std::nullopt);
  // Any other control: its change signal runs store, and every load runs load.
  template <typename Control, typename Signal>
  void bind(Control* control, Signal changed, std::function<void()> store, Loader load) {
    connect(control, changed, this,
            [control, store = std::move(store)] { store_now(control->window(), store); });
    loaders_.push_back(std::move(load));
  }
  // A change that another object's signal tells, such as a control's value once it was
  // checked: the signal runs store, with its error shown over window.
  template <typename Sender, typename Signal>
  void bind(Sender* sender, Signal changed, QWidget* window, std::function<void()> store,
            Loader load) {
    connect(sender, changed, this,
            [window, store = std::move(store)] { store_now(window, store); });
    loaders_.push_back(std::move(load));
  }

  // Loads every bound control from the key's open reader; nullptr when the key does not
  // exist.
  void load(const SettingsReader* reader) const;

  // The state that a flag's stored value gives: above 0 ticked, 0 unticked, anything
  // else (and no value, or no key) the default.
  static bool stored_flag(const SettingsReader* reader, const SettingKey& setting);

  const SettingsStore& store() const { return store_; }

 private:
  // Runs a store for a user's change, showing its error in the error box over window.
  static void store_now(QWidget* window, const std::function<void()>& store);

  const SettingsStore& store_;
  const Load load_;
  std::vector<Loader> loaders_;
};

}  // namespace pelmora
