/*
 * Turns a ReasonText into the text shown to the user: its pattern is translated under
 * kReasonContext, its figures are filled in, and the result is passed through display_text.
 */
#include "main/reason_words.h"

#include <QCoreApplication>

#include "util/display_text.h"

namespace pelmora {

QString worded_reason(const ReasonText& reason) {
  // An empty reason gives an empty string without a catalogue lookup.
  if (reason.empty()) {
    return {};
  }
  const QString pattern = QCoreApplication::translate(kReasonContext, reason.pattern().c_str());
  return QString::fromStdString(
      display_text(fill_figures(pattern.toStdString(), reason.figures())));
}

}  // namespace pelmora
