#include "main/end_notice.h"
#include "main/reason_words.h"

#include <QCoreApplication>

#include "util/display_text.h"

namespace pelmora {
namespace {

// Why the download failed: the reason its run ended with ("Failed" when it has none).
QString failure_reason(const ItemProgress& progress) {
  return progress.reason.empty() ? QCoreApplication::translate("pelmora::ItemListModel", "Failed")
                                 : worded_reason(progress.reason);
}

}  // namespace

EndNotice end_notice(const ItemView& view, bool failed) {
  const TItem& item = view.item;
  // The title comes from the page: shown without its control characters.
  const QString title = QString::fromStdString(display_text(item.title));
  if (!failed) {
    return {QCoreApplication::translate("pelmora::EndNotice", "Download finished"), title,
            QStringLiteral("transfer.complete")};
  }
  return {QCoreApplication::translate("pelmora::EndNotice", "Download failed"),
          title + QLatin1Char('\n') + failure_reason(view.progress),
          QStringLiteral("transfer.error")};
}

}  // namespace pelmora
