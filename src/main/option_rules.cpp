/*
 * Helpers for options whose rules go beyond a plain binding: finding the Documents folder with a
 * fallback to the home folder, binding the save-folder box so that only existing folders are shown
 * and stored, and writing the language back. The save-folder binding uses one change handler for
 * both user edits and loads, so a load that changes the box stores its result as a user's edit
 * would.
 */
#include "main/option_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStandardPaths>

#include "main/directory_edit.h"
#include "main/setting_binder.h"
#include "settings/settings_store.h"

namespace pelmora {
namespace {

bool is_folder(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

QString fetch_documents_folder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A missing Documents folder is created; if that fails, or the path is empty, the home folder is
  // used instead.
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
    QDir().mkpath(folder);
  }
  if (!is_folder(folder)) {
    folder = QDir::homePath();
  }
  return QDir::toNativeSeparators(folder);
}

void bind_save_folder(SettingBinder& binder, DirectoryEdit* box,
                      std::function<QString()> documents_folder) {
  const SettingsStore& store = binder.store();
  auto changed = [&store, box] {
    // The undo runs under a signal blocker so that it does not start this handler again.
    if (!QFileInfo(box->text()).isDir()) {
      const QSignalBlocker blocker(box);
      box->undo();
    }
    // Fetched afresh: a change can come before the first load.
    if (box->text() != fetch_documents_folder()) {
      store.write(setting::kPath, box->text());
    } else {
      store.remove(setting::kPath);
    }
  };
  binder.bind(
      box, &DirectoryEdit::changed, changed,
      [box, changed, documents_folder = std::move(documents_folder)](const SettingsReader* reader) {
        const QString stored = reader != nullptr ? reader->read_text(setting::kPath) : QString();
        const QString folder = is_folder(stored) ? stored : documents_folder();
        // An unchanged text stores nothing, so the load leaves the stored value as it is.
        if (box->text() == folder) {
          return;
        }
        {
          const QSignalBlocker blocker(box);
          box->setText(folder);
        }
        changed();
      });
}

void store_language(const SettingsStore& store, std::int32_t language) {
  // The fallback number is never written, and nothing is deleted for it.
  if (language != setting::kLanguage.fallback) {
    store.write(setting::kLanguage, language);
  }
}

}  // namespace pelmora
