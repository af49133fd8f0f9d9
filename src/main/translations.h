// The window's language: its own catalogue and Qt's catalogue for the standard dialogs
// and buttons, chosen by the desktop's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include <QLocale>
#include <QTranslator>

namespace pelmora {

// Installs the catalogues for `locale` into the application while it lives and removes
// them again when it goes. A language without a catalogue leaves the texts in English.
class Translations {
 public:
  explicit Translations(const QLocale& locale = QLocale());
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;
  ~Translations();

 private:
  QTranslator qt_;
  QTranslator window_;
};

}  // namespace pelmora
