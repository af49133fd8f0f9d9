/*
 * Fits a window's client rectangle, with its frame margins, inside a screen's available area. The
 * frame is added, the size is capped at the area, the position is clamped, and the frame is taken
 * off again.
 */
#include "main/screen_fit.h"

#include <QWidget>
#include <algorithm>

namespace pelmora {

QRect centred_on_screen(const QRect& available, QSize wanted, const QMargins& frame) {
  // The outer size is capped before centring, so a window wider than the area starts at the area's
  // left edge.
  QRect outer(QPoint(0, 0), wanted.grownBy(frame).boundedTo(available.size()));
  outer.moveCenter(available.center());
  return kept_on_screen(available, outer.marginsRemoved(frame), frame);
}

QRect kept_on_screen(const QRect& available, const QRect& client, const QMargins& frame) {
  QRect outer = client.marginsAdded(frame);
  outer.setSize(outer.size().boundedTo(available.size()));
  // Because the size was capped, the upper bound is never below the lower one. For an area 1920
  // wide at x 0 and an outer width of 1920, both bounds are 0.
  outer.moveLeft(std::clamp(outer.left(), available.left(), available.right() - outer.width() + 1));
  outer.moveTop(std::clamp(outer.top(), available.top(), available.bottom() - outer.height() + 1));
  return outer.marginsRemoved(frame);
}

void centre_on_owner(QWidget& dialog) {
  const QWidget* owner = dialog.parentWidget();
  if (owner == nullptr) {
    return;
  }
  // Centres on the owner's geometry without moving the dialog back onto the screen.
  QRect client(QPoint(0, 0), dialog.size());
  client.moveCenter(owner->geometry().center());
  dialog.setGeometry(client);
}

}  // namespace pelmora
