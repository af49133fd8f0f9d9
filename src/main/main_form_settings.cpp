// The main window's settings: the writers, the load at every activation and the
// caption.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableView>

#include "main/desktop_settings.h"
#include "main/directory_edit.h"
#include "main/error_box.h"
#include "main/item_list_model.h"
#include "main/main_form.h"
#include "main/proxy_form.h"
#include "settings/settings_store.h"

namespace pelmora {
namespace {

const QString kKey = QString::fromLatin1(kSettingsKey);

bool is_folder(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

// Selects the entry when the list has it; a stored number outside the list leaves
// the list as it is.
void select_entry(QComboBox* list, std::int32_t index) {
  if (index >= 0 && index < list->count()) {
    list->setCurrentIndex(index);
  }
}

}  // namespace

QString fetch_documents_folder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
    QDir().mkpath(folder);
  }
  if (!is_folder(folder)) {
    folder = QDir::homePath();
  }
  return QDir::toNativeSeparators(folder);
}

void T_mainForm::write_reg_string(const QString& Key, const QString& value, const QString& Data) {
  store_.write_string(Key, value, Data);
}

void T_mainForm::write_reg_integer(const QString& Key, const QString& value, std::int32_t Data) {
  store_.write_integer(Key, value, Data);
}

void T_mainForm::delete_reg(const QString& Key, const QString& value) {
  store_.delete_value(Key, value);
}

void T_mainForm::FormActivate() {
  documents_folder = fetch_documents_folder();
  try {
    const std::optional<SettingsReader> reader = store_.open_key(kKey);
    if (!reader) {
      set_language(kNoLanguage);
      show_save_folder(documents_folder);
    } else {
      language_id = reader->read_integer(QStringLiteral("language"), kNoLanguage);
      set_language(language_id);
      // A key without a stored format starts on the second entry.
      const std::int32_t format = reader->read_integer(QStringLiteral("format"), -1);
      select_entry(AviAdvComboBox, format < 0 ? 1 : format);
      const std::int32_t download = reader->read_integer(QStringLiteral("download"), 0);
      if (download > 0) {
        select_entry(DownloadAdvComboBox, download);
      }
      if (reader->read_integer(QStringLiteral("auto"), 0) > 0 && !AutoCheckBox->isChecked()) {
        // Ticking the box from here runs its handler as a click does; its errors end
        // the load.
        const QSignalBlocker blocker(AutoCheckBox);
        AutoCheckBox->setChecked(true);
        AutoCheckBoxClick();
      }
      const QString path = reader->read_text(QStringLiteral("path"));
      show_save_folder(is_folder(path) ? path : documents_folder);
      if (reader->read_integer(QStringLiteral("proxy"), 0) > 0 && _proxyForm != nullptr) {
        _proxyForm->load_proxy(*reader);
      }
    }
    desktop_settings_->load();
  } catch (const std::exception& error) {
    report_load_error(QString::fromStdString(error.what()));
    return;
  }
  last_load_error_.clear();
  MainListView->setColumnWidth(ItemListModel::kVideo, kVideoColumnWidth);
  DownloadAdvComboBoxChange();
  enable_buttons();
}

void T_mainForm::show_save_folder(const QString& folder) {
  if (SaveAdvDirectoryEdit->text() == folder) {
    return;
  }
  {
    const QSignalBlocker blocker(SaveAdvDirectoryEdit);
    SaveAdvDirectoryEdit->setText(folder);
  }
  AdvDirectoryEdit1Change();
}

void T_mainForm::report_load_error(const QString& text) {
  if (text == last_load_error_) {
    return;
  }
  last_load_error_ = text;
  show_error_box(this, text);
}

void T_mainForm::set_language(std::int32_t n) {
  language_id = n;
  setWindowTitle(QString::fromLatin1(kProductName) + QStringLiteral("  ") +
                 QString::fromLatin1(kProductVersion));
  if (n != kNoLanguage) {
    write_reg_integer(kKey, QStringLiteral("language"), n);
  }
}

}  // namespace pelmora
