/*
 * Finds the link a drag or other mime data carries and filters the drag and drop events of the
 * widgets it watches. carried_link() prefers the URI list to plain text, and the same function
 * decides both whether a hovering drag is accepted and which link a drop hands to take_.
 * accepting_ is asked again at every event, so a drag that was accepted can still be refused at
 * the drop.
 */
#include "main/link_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace pelmora {

QString carried_link(const QMimeData* data) {
  if (data == nullptr) {
    return {};
  }
  if (data->hasUrls()) {
    for (const QUrl& url : data->urls()) {
      // Empty addresses are skipped: a list of an empty address, then a, then b gives a.
      if (!url.isEmpty()) {
        return url.toString();
      }
    }
  }
  if (data->hasText()) {
    for (const QString& line : data->text().split(QLatin1Char('\n'))) {
      // trimmed() also takes the carriage return of a CRLF line, so "  \n  abc \r\n def" gives
      // "abc".
      const QString link = line.trimmed();
      if (!link.isEmpty()) {
        return link;
      }
    }
  }
  return {};
}

LinkDropTarget::LinkDropTarget(std::function<bool()> accepting,
                               std::function<void(const QString&)> take, QObject* parent)
    : QObject(parent), accepting_(std::move(accepting)), take_(std::move(take)) {}

void LinkDropTarget::watch(QWidget* widget) {
  // Without this Qt sends the widget no drag events for the filter to see.
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

bool LinkDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // DragMove is checked again as well, since accepting_ may change while the drag hovers.
      if (accepting_() && !carried_link(drag->mimeData()).isEmpty()) {
        drag->acceptProposedAction();
      } else {
        drag->ignore();
      }
      // Returning true keeps the widget from its own drop handling, such as a line edit inserting
      // the dropped text.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString link = carried_link(drop->mimeData());
      // The drag was accepted while it hovered, but accepting_ may have turned false since, so
      // both are checked again here.
      if (!accepting_() || link.isEmpty()) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      take_(link);
      return true;
    }
    default:
      // Every other event goes on to the widget unfiltered.
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace pelmora
