/*
 * Connects controls to settings entries. Each bind() connects a change signal to a store lambda
 * run through report_errors and appends a loader. load() runs every loader in bind order with one
 * reader. Check boxes and drop-down lists delete a value at the default and write any other.
 */
#include "main/setting_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "main/error_box.h"
#include "settings/settings_store.h"

namespace pelmora {

SettingBinder::SettingBinder(const SettingsStore& store, Load load, QObject* parent)
    : QObject(parent), store_(store), load_(load) {}

void SettingBinder::store_now(QWidget* window, const std::function<void()>& store) {
  report_errors(window, store);
}

bool SettingBinder::stored_flag(const SettingsReader* reader, const SettingKey& setting) {
  const std::int32_t stored = reader != nullptr ? reader->read_integer(setting) : setting.fallback;
  if (stored > 0) {
    return true;
  }
  // A negative stored value counts as no value: with fallback 1, a stored -1 gives ticked.
  return stored == 0 ? false : setting.fallback > 0;
}

void SettingBinder::bind(QCheckBox* box, const SettingKey& setting) {
  const bool default_state = setting.fallback > 0;
  auto store = [this, box, setting, default_state] {
    // The state at the default is deleted rather than written; with fallback 0, ticking writes 1
    // and unticking removes the entry.
    if (box->isChecked() == default_state) {
      store_.remove(setting);
    } else {
      store_.write(setting, box->isChecked() ? 1 : 0);
    }
  };
  bind(box, &QCheckBox::toggled, store,
       [this, box, setting, default_state, store](const SettingsReader* reader) {
         const bool stored = stored_flag(reader, setting);
         // Blocking the box's signals keeps the load from running the store lambda through the
         // toggled connection.
         if (load_ == Load::kQuietly) {
           const QSignalBlocker blocker(box);
           box->setChecked(stored);
         } else if (stored != default_state && box->isChecked() != stored) {
           // Applied as the user's change is: the box changes and its state is stored.
           {
             const QSignalBlocker blocker(box);
             box->setChecked(stored);
           }
           // The state is stored directly here because the signals were blocked while the box
           // changed.
           store();
         }
       });
}

void SettingBinder::bind(QComboBox* list, const SettingKey& setting,
                         std::optional<int> position_when_unset) {
  auto store = [this, list, setting] {
    const int position = list->currentIndex();
    // Positions at or below the fallback delete the entry: with fallback 0, position 2 writes 2,
    // and position 0 or -1 for no selection removes it.
    if (position > setting.fallback) {
      store_.write(setting, position);
    } else {
      store_.remove(setting);
    }
  };
  // QComboBox::activated comes only from the user's choice, so setCurrentIndex in a load stores
  // nothing.
  bind(list, &QComboBox::activated, store,
       [list, setting, position_when_unset](const SettingsReader* reader) {
         // Without a key the list keeps its selection, and position_when_unset is not applied.
         if (reader == nullptr) {
           return;
         }
         const std::int32_t stored = reader->read_integer(setting);
         const std::optional<int> position =
             stored > setting.fallback ? std::optional<int>(stored) : position_when_unset;
         // A stored number outside the list leaves the list as it is.
         if (position && *position >= 0 && *position < list->count()) {
           list->setCurrentIndex(*position);
         }
       });
}

void SettingBinder::load(const SettingsReader* reader) const {
  for (const Loader& load : loaders_) {
    load(reader);
  }
}

}  // namespace pelmora
