/*
 * Draws each Glyph by hand with QPainter on a 100 × 100 canvas, so no image files are needed.
 * paint_glyph saves the painter, turns on antialiasing, scales the canvas to the asked size and
 * hands over to draw, which picks one drawing function per glyph; it restores the painter
 * afterwards. glyph_pixmap runs paint_glyph on a transparent square pixmap, and glyph_icon gathers
 * those pixmaps at six sizes, each with a faded copy for the disabled state. The helpers shaded,
 * badge and white_mark leave pen or brush settings that the next drawing calls in the same
 * function rely on.
 */
#include "main/glyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace pelmora {
namespace {

// Every glyph is drawn on a 100 × 100 canvas that the painter scales to the target.
constexpr qreal kCanvas = 100.0;

// A vertical gradient running from `top` to `bottom` in canvas units: 135% lighter at the top,
// 115% darker at the bottom. Callers pass the shape's own top and bottom so the whole gradient
// falls on it; the folder front, for example, spans 44 to 82. The defaults, 10 to 90, suit shapes
// that fill most of the canvas.
QBrush shaded(const QColor& colour, qreal top = 10, qreal bottom = 90) {
  QLinearGradient gradient(0, top, 0, bottom);
  gradient.setColorAt(0, colour.lighter(135));
  gradient.setColorAt(1, colour.darker(115));
  return gradient;
}

// A shaded round badge, the base of the list command glyphs.
void badge(QPainter& p, const QColor& colour) {
  // The highlight sits above and left of the badge's centre at (50, 50). A radius of 70 reaches
  // past the far edge of the 88-wide circle.
  QRadialGradient gradient(QPointF(38, 30), 70);
  gradient.setColorAt(0, colour.lighter(150));
  gradient.setColorAt(1, colour.darker(120));
  // The 3-wide outline on a circle from 6 to 94 reaches out to 4.5, which is still inside the
  // canvas.
  p.setPen(QPen(colour.darker(160), 3));
  p.setBrush(gradient);
  p.drawEllipse(QRectF(6, 6, 88, 88));
}

// Leaves no outline and a white fill, so the symbol that callers draw next (an arrow, a square, a
// triangle) is plain white on the badge.
void white_mark(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
}

// The back panel with its tab is drawn first and the slanted front second, so the front covers the
// back's lower part. One pen outlines both.
void draw_folder(QPainter& p, const QColor& colour) {
  QPainterPath back;
  back.moveTo(8, 24);
  back.lineTo(38, 24);
  back.lineTo(46, 32);
  back.lineTo(90, 32);
  back.lineTo(90, 82);
  back.lineTo(8, 82);
  back.closeSubpath();
  p.setPen(QPen(colour.darker(170), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(colour.darker(110));
  p.drawPath(back);
  QPolygonF front({{8, 82}, {18, 44}, {96, 44}, {90, 82}});
  p.setBrush(shaded(colour, 44, 82));
  p.drawPolygon(front);
}

void draw_arrow_down(QPainter& p, qreal cx, qreal top, qreal bottom, qreal width) {
  QPolygonF arrow({{cx - width * 0.22, top},
                   {cx + width * 0.22, top},
                   {cx + width * 0.22, bottom - width * 0.45},
                   {cx + width * 0.5, bottom - width * 0.45},
                   {cx, bottom},
                   {cx - width * 0.5, bottom - width * 0.45},
                   {cx - width * 0.22, bottom - width * 0.45}});
  p.drawPolygon(arrow);
}

// Paints a shaded disc, then outlines it with a meridian ellipse 0.4 of the width wide, the
// equator and two parallels at a quarter of the height from the top and bottom. The parallels are
// inset by 7% of the width on each side because the circle is narrower there. On return the pen is
// 2.5 wide and there is no brush.
void draw_globe(QPainter& p, const QRectF& r, const QColor& colour) {
  p.setPen(QPen(colour.darker(160), 3));
  QRadialGradient gradient(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() * 0.7);
  gradient.setColorAt(0, colour.lighter(160));
  gradient.setColorAt(1, colour);
  p.setBrush(gradient);
  p.drawEllipse(r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour.darker(160), 2.5));
  p.drawEllipse(QRectF(r.center().x() - r.width() / 5, r.top(), r.width() * 0.4, r.height()));
  p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  const qreal band = r.height() * 0.25;
  p.drawLine(QPointF(r.left() + r.width() * 0.07, r.top() + band),
             QPointF(r.right() - r.width() * 0.07, r.top() + band));
  p.drawLine(QPointF(r.left() + r.width() * 0.07, r.bottom() - band),
             QPointF(r.right() - r.width() * 0.07, r.bottom() - band));
}

// The sprocket holes start at x 14, 30, 46, 62 and 78; the last ends at 87, inside the frame's
// right edge at 94.
void draw_program(QPainter& p) {
  // A film frame with a download arrow: the program saves videos.
  QRectF frame(6, 14, 88, 72);
  p.setPen(QPen(QColor(70, 45, 15), 3));
  p.setBrush(shaded(QColor(235, 150, 30)));
  p.drawRoundedRect(frame, 10, 10);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 45, 15));
  for (int i = 0; i < 5; ++i) {
    p.drawRoundedRect(QRectF(14 + i * 16, 19, 9, 7), 2, 2);
    p.drawRoundedRect(QRectF(14 + i * 16, 74, 9, 7), 2, 2);
  }
  white_mark(p);
  draw_arrow_down(p, 50, 30, 70, 36);
}

// Rotating by -45 degrees about the centre tilts both links. save/restore keeps that transform
// from leaking into the caller's painting. The two rounded rectangles overlap from x -6 to 6, so
// the second link is drawn over the first where they cross.
void draw_link(QPainter& p) {
  // Two chain links.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(40, 80, 160), 11, Qt::SolidLine, Qt::RoundCap));
  p.save();
  p.translate(50, 50);
  p.rotate(-45);
  p.drawRoundedRect(QRectF(-44, -14, 50, 28), 14, 14);
  p.setPen(QPen(QColor(90, 140, 220), 11, Qt::SolidLine, Qt::RoundCap));
  p.drawRoundedRect(QRectF(-6, -14, 50, 28), 14, 14);
  p.restore();
}

// The arrow is drawn after the globe, so it sits over the globe's lower right and runs down to the
// canvas edge at 96.
void draw_download_from(QPainter& p) {
  draw_globe(p, QRectF(8, 8, 70, 70), QColor(70, 140, 210));
  p.setPen(QPen(QColor(20, 90, 30), 2));
  p.setBrush(QColor(60, 170, 70));
  draw_arrow_down(p, 72, 48, 96, 34);
}

// The body polygon omits the top-right corner, cutting it at a slant. Then the shutter, its dark
// window and the white label are layered on top in that order.
void draw_save_as(QPainter& p) {
  // A diskette.
  p.setPen(QPen(QColor(30, 40, 70), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(shaded(QColor(60, 90, 160)));
  QPolygonF body({{10, 10}, {80, 10}, {92, 22}, {92, 90}, {10, 90}});
  p.drawPolygon(body);
  p.setBrush(QColor(225, 230, 240));
  p.drawRect(QRectF(24, 10, 46, 26));
  p.setBrush(QColor(30, 40, 70));
  p.drawRect(QRectF(54, 15, 10, 16));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(20, 52, 62, 38), 3, 3);
}

// The same arrow helper as the program glyph, but larger, on a green badge.
void draw_start(QPainter& p) {
  badge(p, QColor(50, 160, 60));
  white_mark(p);
  draw_arrow_down(p, 50, 22, 80, 44);
}

void draw_stop(QPainter& p) {
  badge(p, QColor(210, 60, 40));
  white_mark(p);
  p.drawRoundedRect(QRectF(31, 31, 38, 38), 5, 5);
}

// A 12-wide round-capped cross drawn directly with a white pen; it needs no white_mark fill.
void draw_remove(QPainter& p) {
  badge(p, QColor(150, 70, 60));
  p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(33, 33), QPointF(67, 67));
  p.drawLine(QPointF(67, 33), QPointF(33, 67));
}

void draw_play(QPainter& p) {
  badge(p, QColor(40, 110, 200));
  white_mark(p);
  p.drawPolygon(QPolygonF({{38, 26}, {76, 50}, {38, 74}}));
}

void draw_browse(QPainter& p) {
  draw_folder(p, QColor(240, 190, 70));
  // A magnifier over the folder.
  p.setPen(QPen(QColor(60, 60, 60), 8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(72, 76), QPointF(90, 94));
  p.setPen(QPen(QColor(60, 60, 60), 5));
  p.setBrush(QColor(210, 235, 255, 220));
  p.drawEllipse(QRectF(44, 46, 34, 34));
}

void draw_home(QPainter& p) {
  p.setPen(QPen(QColor(90, 30, 20), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(shaded(QColor(250, 240, 215), 45, 92));
  p.drawRect(QRectF(20, 45, 60, 46));
  p.setBrush(shaded(QColor(200, 60, 40), 8, 50));
  p.drawPolygon(QPolygonF({{6, 50}, {50, 8}, {94, 50}, {84, 56}, {50, 24}, {16, 56}}));
  p.setBrush(QColor(130, 80, 40));
  p.drawRect(QRectF(42, 62, 17, 29));
  p.setBrush(QColor(120, 180, 230));
  p.drawRect(QRectF(64, 56, 10, 10));
}

// Qt gives arc angles in sixteenths of a degree. The two arcs cover 20°–160° and 200°–340°,
// leaving gaps at the left and right where the two triangles sit as arrowheads. The left triangle
// points down and the right one points up.
void draw_update(QPainter& p) {
  // Two arrows chasing each other round a circle.
  const QColor colour(40, 140, 70);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, 11, Qt::SolidLine, Qt::FlatCap));
  const QRectF ring(18, 18, 64, 64);
  p.drawArc(ring, 20 * 16, 140 * 16);
  p.drawArc(ring, 200 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({{4, 44}, {32, 44}, {18, 66}}));
  p.drawPolygon(QPolygonF({{96, 56}, {68, 56}, {82, 34}}));
}

void draw_support(QPainter& p) {
  // An envelope.
  p.setPen(QPen(QColor(70, 60, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(shaded(QColor(255, 250, 235), 20, 82));
  p.drawRoundedRect(QRectF(8, 22, 84, 58), 5, 5);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{10, 25}, {50, 58}, {90, 25}}));
  p.drawLine(QPointF(10, 78), QPointF(40, 50));
  p.drawLine(QPointF(90, 78), QPointF(60, 50));
}

// The font's pixel size is in canvas units, so the painter's scale shrinks the 66-pixel "?" along
// with the rest of the glyph.
void draw_help(QPainter& p) {
  badge(p, QColor(50, 100, 190));
  p.setPen(QColor(Qt::white));
  QFont font;
  font.setPixelSize(66);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(0, 2, 100, 96), Qt::AlignCenter, QStringLiteral("?"));
}

void draw_exit(QPainter& p) {
  // The power symbol.
  badge(p, QColor(120, 110, 100));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
  // The arc starts at 125° and spans 290°, ending at 55°. That leaves a 70° gap centred on the
  // top, where the vertical stroke is drawn.
  p.drawArc(QRectF(27, 29, 46, 46), 125 * 16, 290 * 16);
  p.drawLine(QPointF(50, 22), QPointF(50, 50));
}

void draw_proxy(QPainter& p) {
  draw_globe(p, QRectF(6, 6, 62, 62), QColor(70, 140, 210));
  // A small server box in front of the globe.
  p.setPen(QPen(QColor(40, 40, 50), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(shaded(QColor(170, 170, 185), 50, 94));
  p.drawRoundedRect(QRectF(46, 50, 48, 44), 5, 5);
  p.setPen(QPen(QColor(40, 40, 50), 3));
  p.drawLine(QPointF(52, 64), QPointF(88, 64));
  p.drawLine(QPointF(52, 78), QPointF(88, 78));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 200, 80));
  p.drawEllipse(QRectF(80, 54, 6, 6));
  p.drawEllipse(QRectF(80, 68, 6, 6));
}

// Each enumerator has its own case. SaveFolder uses the plain folder in the same colour that
// draw_browse puts under its magnifier.
void draw(QPainter& p, Glyph glyph) {
  switch (glyph) {
    case Glyph::Program:
      return draw_program(p);
    case Glyph::Link:
      return draw_link(p);
    case Glyph::SaveFolder:
      return draw_folder(p, QColor(240, 190, 70));
    case Glyph::DownloadFrom:
      return draw_download_from(p);
    case Glyph::SaveAs:
      return draw_save_as(p);
    case Glyph::Start:
      return draw_start(p);
    case Glyph::Stop:
      return draw_stop(p);
    case Glyph::Remove:
      return draw_remove(p);
    case Glyph::Play:
      return draw_play(p);
    case Glyph::Browse:
      return draw_browse(p);
    case Glyph::Home:
      return draw_home(p);
    case Glyph::Update:
      return draw_update(p);
    case Glyph::Support:
      return draw_support(p);
    case Glyph::Help:
      return draw_help(p);
    case Glyph::Exit:
      return draw_exit(p);
    case Glyph::Proxy:
      return draw_proxy(p);
  }
}

// Copies the source at 35% opacity onto a transparent pixmap of the same size, giving the dimmed
// look of a disabled icon.
QPixmap faded(const QPixmap& source) {
  QPixmap result(source.size());
  result.fill(Qt::transparent);
  QPainter p(&result);
  p.setOpacity(0.35);
  p.drawPixmap(0, 0, source);
  return result;
}

}  // namespace

// save/restore hands the caller's transform, render hints, pen and brush back unchanged. The scale
// maps the canvas onto the target: for size 24 the factor is 0.24, so canvas point 50 lands at 12.
void paint_glyph(QPainter& painter, Glyph glyph, qreal size) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(size / kCanvas, size / kCanvas);
  draw(painter, glyph);
  painter.restore();
}

// The transparent fill keeps every pixel outside the drawn shapes see-through, so the glyph can
// sit on any background.
QPixmap glyph_pixmap(Glyph glyph, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  paint_glyph(p, glyph, size);
  return pixmap;
}

QIcon glyph_icon(Glyph glyph) {
  QIcon icon;
  // Each size gets its own pixmap, drawn at that size rather than resampled from another. QIcon
  // then picks the one nearest to the size it is asked for.
  for (const int size : {16, 20, 24, 32, 48, 64}) {
    const QPixmap pixmap = glyph_pixmap(glyph, size);
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(faded(pixmap), QIcon::Disabled);
  }
  return icon;
}

}  // namespace pelmora
