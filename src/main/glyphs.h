// The program's pictures: its icon, the small pictures beside the option labels and
// the glyphs of the tool buttons, all drawn with QPainter so they stay sharp at any
// size and need no files. The build draws the installed program icons with the same
// code.
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace pelmora {

enum class Glyph {
  Program,
  Link,
  SaveFolder,
  DownloadFrom,
  SaveAs,
  Start,
  Stop,
  Remove,
  Play,
  Browse,
  Home,
  Update,
  Support,
  Help,
  Exit,
  Proxy,
};

// Draws the glyph into the square of size × size at the painter's origin, on any
// paint device (a pixmap, an image, an SVG generator).
void paint_glyph(QPainter& painter, Glyph glyph, qreal size);
// The glyph drawn on a transparent square of size × size pixels.
QPixmap glyph_pixmap(Glyph glyph, int size);
// The glyph at the sizes that icons are shown at, with a faded form for the disabled
// state.
QIcon glyph_icon(Glyph glyph);

}  // namespace pelmora
