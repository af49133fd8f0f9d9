// Where a window goes on its screen: never larger than the screen's free area, frame
// and caption included, and never partly off it, so a large scale factor on a small
// screen still shows the caption and every edge.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace pelmora {

// The client geometry of a window of client size `wanted` with `frame` around it,
// centred in `available` and shrunk where it would not fit.
QRect centred_on_screen(const QRect& available, QSize wanted, const QMargins& frame);
// The client geometry moved, and shrunk where needed, so that the window with its
// frame lies inside `available`; a window inside already stays where it is.
QRect kept_on_screen(const QRect& available, const QRect& client, const QMargins& frame);
// Centres a dialog's client area on its owner window's.
void centre_on_owner(QWidget& dialog);

}  // namespace pelmora
