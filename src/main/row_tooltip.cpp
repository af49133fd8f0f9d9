#include "main/row_tooltip.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextDocument>

#include "download/transfer_rate.h"

namespace pelmora {

QString speed_line(const ItemProgress& progress, char separator) {
  return progress.speed ? QString::fromStdString(speed_text(*progress.speed, separator))
                        : QString();
}

QString time_left_line(const ItemProgress& progress) {
  return progress.seconds_left ? QString::fromStdString(time_left_text(*progress.seconds_left))
                               : QString();
}

QString row_tooltip(const ItemProgress& progress, char separator) {
  QStringList lines;
  if (const QString speed = speed_line(progress, separator); !speed.isEmpty()) {
    lines << QCoreApplication::translate("pelmora::RowTooltip", "Speed: %1").arg(speed);
  }
  if (const QString left = time_left_line(progress); !left.isEmpty()) {
    lines << QCoreApplication::translate("pelmora::RowTooltip", "Time left: %1").arg(left);
  }
  return lines.isEmpty()
             ? QString()
             : Qt::convertFromPlainText(lines.join(QLatin1Char('\n')), Qt::WhiteSpaceNoWrap);
}

}  // namespace pelmora
