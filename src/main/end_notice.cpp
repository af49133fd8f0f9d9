#include "main/end_notice.h"

#include "util/display_text.h"

namespace pelmora {
namespace {

// Why the download failed: the reason its run ended with (its Progress text when it
// has none).
QString failure_reason(const RowTexts& row) {
  return QString::fromStdString(row.reason.empty() ? row.progress : row.reason);
}

}  // namespace

EndNotice end_notice(const TItem& item, const RowTexts& row, bool failed) {
  // The title comes from the page: shown without its control characters.
  const QString title = QString::fromStdString(display_text(item.title));
  if (!failed) {
    return {QStringLiteral("Download finished"), title, QStringLiteral("transfer.complete")};
  }
  return {QStringLiteral("Download failed"), title + QLatin1Char('\n') + failure_reason(row),
          QStringLiteral("transfer.error")};
}

}  // namespace pelmora
