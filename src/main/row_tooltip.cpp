#include "main/row_tooltip.h"

#include <QStringList>
#include <QTextDocument>

namespace pelmora {

QString speed_line(const std::optional<TransferFigures>& transfer) {
  return transfer && transfer->bytes_per_second
             ? QString::fromStdString(speed_text(*transfer->bytes_per_second))
             : QString();
}

QString time_left_line(const std::optional<TransferFigures>& transfer) {
  return transfer && transfer->seconds_left
             ? QString::fromStdString(time_left_text(*transfer->seconds_left))
             : QString();
}

QString row_tooltip(const std::optional<TransferFigures>& transfer) {
  QStringList lines;
  if (const QString speed = speed_line(transfer); !speed.isEmpty()) {
    lines << QStringLiteral("Speed: ") + speed;
  }
  if (const QString left = time_left_line(transfer); !left.isEmpty()) {
    lines << QStringLiteral("Time left: ") + left;
  }
  return lines.isEmpty()
             ? QString()
             : Qt::convertFromPlainText(lines.join(QLatin1Char('\n')), Qt::WhiteSpaceNoWrap);
}

}  // namespace pelmora
