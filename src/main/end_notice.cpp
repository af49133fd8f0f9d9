#include "main/end_notice.h"

#include "util/display_text.h"

namespace pelmora {
namespace {

// Why the download failed, as far as the item tells: its Progress text.
QString failure_reason(const TItem&, const RowTexts& row) {
  return QString::fromStdString(row.progress);
}

}  // namespace

EndNotice end_notice(const TItem& item, const RowTexts& row, bool failed) {
  // The title comes from the page: shown without its control characters.
  const QString title = QString::fromStdString(display_text(item.title));
  if (!failed) {
    return {QStringLiteral("Download finished"), title, QStringLiteral("transfer.complete")};
  }
  return {QStringLiteral("Download failed"), title + QLatin1Char('\n') + failure_reason(item, row),
          QStringLiteral("transfer.error")};
}

}  // namespace pelmora
