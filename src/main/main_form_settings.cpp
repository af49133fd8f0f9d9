// The main window's settings: the option controls bound to their stored values, the
// load at every activation and the caption.
#include <QComboBox>
#include <QTableView>

#include "main/desktop_settings.h"
#include "main/directory_edit.h"
#include "main/error_box.h"
#include "main/item_list_model.h"
#include "main/main_form.h"
#include "main/option_rules.h"
#include "main/proxy_form.h"
#include "main/setting_binder.h"
#include "main/transfer_limits.h"
#include "settings/settings_store.h"

namespace pelmora {

// Each option control is bound to its stored value. The save folder falls back to
// documents_folder_, which the latest FormActivate fetched.
void T_mainForm::bind_options() {
  options_->bind(AviAdvComboBox, setting::kFormat, kFormatPositionWithoutStoredFormat);
  options_->bind(DownloadAdvComboBox, setting::kDownload);
  options_->bind(AutoCheckBox, setting::kAuto);
  bind_save_folder(*options_, SaveAdvDirectoryEdit, [this] { return documents_folder_; });
}

// Runs at every activation. The Documents folder is fetched afresh, then the language, options,
// proxy, desktop settings and transfer limits are read from the settings key. A missing key still
// loads the controls with their fallbacks, through a null reader. An exception stops the load
// before the column fit and the button states, and its text is shown once.
void T_mainForm::FormActivate() {
  loaded_ = true;
  documents_folder_ = fetch_documents_folder();
  try {
    const std::optional<SettingsReader> reader = store_.open_key(qt_text(kSettingsKey));
    set_language(reader ? reader->read_integer(setting::kLanguage) : kNoLanguage);
    options_->load(reader ? &*reader : nullptr);
    // The proxy form reads its values only when the stored proxy number is positive and the form
    // exists.
    if (reader && reader->read_integer(setting::kProxy) > 0 && _proxyForm != nullptr) {
      _proxyForm->load_proxy(*reader);
    }
    desktop_settings_->load();
    transfer_limits_->load();
  } catch (const std::exception& error) {
    report_load_error(QString::fromStdString(error.what()));
    return;
  }
  // A successful load forgets the last error, so the same trouble is shown again if it comes back
  // later.
  last_load_error_.clear();
  fit_video_column();
  DownloadAdvComboBoxChange();
  enable_buttons();
}

// The same text twice in a row is shown once, so repeated activations that fail the same way open
// one box.
void T_mainForm::report_load_error(const QString& text) {
  if (text == last_load_error_) {
    return;
  }
  last_load_error_ = text;
  show_error_box(this, text);
}

void T_mainForm::set_language(std::int32_t n) {
  language_id_ = n;
  // The caption is the product name and version whatever n is; the number is only remembered and
  // stored.
  setWindowTitle(QString::fromLatin1(kProductName) + QStringLiteral("  ") +
                 QString::fromLatin1(kProductVersion));
  store_language(store_, n);
}

}  // namespace pelmora
