/*
 * Composes the status text of a download row from an ItemProgress's optional speed, time left and
 * retry figures. spoken_status() adds the row's Progress text and failure reason for a screen
 * reader. row_tooltip() gives the hover text, wrapped by Qt::convertFromPlainText.
 */
#include "main/row_tooltip.h"
#include "main/reason_words.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextDocument>

#include "download/transfer_rate.h"
#include "util/display_text.h"

namespace pelmora {

// Each part is empty while its figure is absent, which the callers use to leave that part out.
QString speed_line(const ItemProgress& progress, char separator) {
  return progress.speed ? QString::fromStdString(speed_text(*progress.speed, separator))
                        : QString();
}

QString time_left_line(const ItemProgress& progress) {
  return progress.seconds_left ? QString::fromStdString(time_left_text(*progress.seconds_left))
                               : QString();
}

QString retry_line(const ItemProgress& progress) {
  if (!progress.retry) {
    return {};
  }
  const RetryFigures& retry = *progress.retry;
  // The arguments fill in order: seconds to wait, this retry's number, the number of retries, then
  // the worded reason.
  return QCoreApplication::translate("pelmora::RowTooltip", "retrying in %1 s (%2 of %3): %4")
      .arg(retry.seconds_left)
      .arg(retry.retry)
      .arg(retry.retries)
      .arg(worded_reason(retry.reason));
}

// Picks one tail after the Progress text: a failure reason wins over a retry wait, which wins over
// speed and time left. The parts are joined with ", ", and a row with none of them gives the
// Progress text alone.
QString spoken_status(const RowTexts& texts, const ItemProgress& progress, char separator) {
  QStringList parts{QString::fromStdString(texts.progress)};
  if (!texts.reason.empty()) {
    parts << worded_reason(texts.reason);
  } else if (const QString retry = retry_line(progress); !retry.isEmpty()) {
    parts << retry;
  } else {
    if (const QString speed = speed_line(progress, separator); !speed.isEmpty()) {
      parts << QCoreApplication::translate("pelmora::RowTooltip", "Speed: %1").arg(speed);
    }
    if (const QString left = time_left_line(progress); !left.isEmpty()) {
      parts << QCoreApplication::translate("pelmora::RowTooltip", "Time left: %1").arg(left);
    }
  }
  return parts.join(QStringLiteral(", "));
}

QString row_tooltip(const ItemProgress& progress, char separator) {
  // A download that waits to try again moves nothing: its speed would only say 0.
  if (const QString retry = retry_line(progress); !retry.isEmpty()) {
    // convertFromPlainText escapes the text as rich text, and WhiteSpaceNoWrap keeps each line
    // from being wrapped.
    return Qt::convertFromPlainText(retry, Qt::WhiteSpaceNoWrap);
  }
  QStringList lines;
  if (const QString speed = speed_line(progress, separator); !speed.isEmpty()) {
    lines << QCoreApplication::translate("pelmora::RowTooltip", "Speed: %1").arg(speed);
  }
  if (const QString left = time_left_line(progress); !left.isEmpty()) {
    lines << QCoreApplication::translate("pelmora::RowTooltip", "Time left: %1").arg(left);
  }
  // With neither speed nor time left known the result is empty; otherwise each known figure takes
  // its own line.
  return lines.isEmpty()
             ? QString()
             : Qt::convertFromPlainText(lines.join(QLatin1Char('\n')), Qt::WhiteSpaceNoWrap);
}

}  // namespace pelmora
