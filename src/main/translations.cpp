#include "main/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace pelmora {

Translations::Translations(const QLocale& locale) {
  // Each catalogue is installed only when the locale has one, so that English never
  // goes through a translator at all.
  if (qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qt_);
  }
  if (window_.load(locale, QStringLiteral("pelmora"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
    QCoreApplication::installTranslator(&window_);
  }
}

Translations::~Translations() {
  QCoreApplication::removeTranslator(&window_);
  QCoreApplication::removeTranslator(&qt_);
}

}  // namespace pelmora
