#include "main/end_notice.h"

#include "list/row_texts.h"
#include "util/display_text.h"

namespace pelmora {
namespace {

// Why the download failed: the reason its run ended with ("Failed" when it has none).
QString failure_reason(const ItemProgress& progress) {
  return QString::fromStdString(progress.reason.empty() ? std::string(kFailedProgress)
                                                        : progress.reason);
}

}  // namespace

EndNotice end_notice(const ItemView& view, bool failed) {
  const TItem& item = view.item;
  // The title comes from the page: shown without its control characters.
  const QString title = QString::fromStdString(display_text(item.title));
  if (!failed) {
    return {QStringLiteral("Download finished"), title, QStringLiteral("transfer.complete")};
  }
  return {QStringLiteral("Download failed"),
          title + QLatin1Char('\n') + failure_reason(view.progress),
          QStringLiteral("transfer.error")};
}

}  // namespace pelmora
