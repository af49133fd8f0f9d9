/*
 * Picks the windows' colour set from the desktop palette, using the fixed light scheme or colours
 * taken from the palette, depending on how dark the palette's window colour is. It also provides
 * helpers that name, place, colour and style widgets. make_panel calls place before paint_panel
 * because the panel's style sheet selects the frame by the object name that place sets. A panel's
 * fill and border colours are stored as widget properties, so panel_colour and set_panel_colour
 * can read them back.
 */
#include "main/window_style.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace pelmora {

bool is_dark(const QPalette& palette) {
  // Lightness runs from 0 to 255: a grey window of (53, 53, 53) has lightness 53 and counts as
  // dark, while one of (239, 239, 239) does not.
  return palette.color(QPalette::Window).lightness() < 128;
}

WindowColours window_colours() {
  return window_colours(QGuiApplication::palette());
}

WindowColours window_colours(const QPalette& palette) {
  if (!is_dark(palette)) {
    // Both brace lists fill WindowColours by position, so their order must follow the struct's
    // fields. darker(125) divides the value by 1.25, so kMainColour, with value 219, gives about
    // 175.
    return {kMainColour,
            kMainColour.darker(125),
            kBorderColour,
            kSkyBlue,
            kText,
            kDisabledText,
            kMainColour.darker(150),
            kMainColour.darker(200),
            kMainColour.darker(160),
            kCream,
            kCream.darker(110),
            QColor(Qt::black),
            kHintGrey,
            kNavy,
            kCaptionBlue};
  }
  const QColor window = palette.color(QPalette::Window);
  const QColor base = palette.color(QPalette::Base);
  // lighter(140) multiplies the value by 1.4, so a window of value 50 gives an inner border of
  // value 70.
  return {window,
          window.lighter(140),
          kBorderColour,
          window,
          palette.color(QPalette::WindowText),
          palette.color(QPalette::Disabled, QPalette::WindowText),
          window.lighter(170),
          window.lighter(220),
          palette.color(QPalette::Disabled, QPalette::ButtonText),
          base,
          base.lighter(130),
          palette.color(QPalette::Text),
          palette.color(QPalette::PlaceholderText),
          palette.color(QPalette::Link),
          palette.color(QPalette::Link)};
}

QFont tahoma(int point_size, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
  font.setPointSize(point_size);
  font.setBold(bold);
  return font;
}

void place(QWidget* widget, const char* name, QRect geometry, const QString& style) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  // An empty style leaves any sheet the widget already has as it is.
  if (!style.isEmpty()) {
    widget->setStyleSheet(style);
  }
}

namespace {

// The panel's colours are kept as properties, so a dialog can take another panel's
// colour without reading it back out of a style sheet.
constexpr char kColourProperty[] = "panelColour";
constexpr char kBorderProperty[] = "panelBorderColour";

void paint_panel(QFrame* panel, const QColor& colour, const QColor& border_colour) {
  // The text colours are read from the palette on every call, so repainting a panel also picks up
  // a changed palette.
  const WindowColours colours = window_colours();
  panel->setProperty(kColourProperty, colour);
  panel->setProperty(kBorderProperty, border_colour);
  // Labels and check boxes draw their text straight on the panel; a style sheet's
  // colours do not pass down as a palette does, so they get a rule of their own. A
  // label with its own colour keeps it.
  panel->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; }"
                                      "QLabel, QCheckBox { color: %4; }"
                                      "QLabel:disabled, QCheckBox:disabled { color: %5; }")
                           .arg(panel->objectName(), colour.name(), border_colour.name(),
                                colours.text.name(), colours.disabled_text.name()));
}

}  // namespace

QFrame* make_panel(QWidget* parent, const char* name, QRect geometry, const QColor& colour,
                   const QColor& border_colour) {
  auto* panel = new QFrame(parent);
  place(panel, name, geometry);
  paint_panel(panel, colour, border_colour);
  return panel;
}

QColor panel_colour(const QFrame* panel) {
  // For a frame that make_panel did not make, the property is unset and this yields an invalid
  // QColor.
  return panel->property(kColourProperty).value<QColor>();
}

void set_panel_colour(QFrame* panel, const QColor& colour) {
  paint_panel(panel, colour, panel->property(kBorderProperty).value<QColor>());
}

void paint_background(QWidget* widget, const QColor& colour) {
  const QColor text = window_colours().text;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Button, colour);
  palette.setColor(QPalette::ButtonText, text);
  widget->setPalette(palette);
  // Without auto-fill, the widget does not paint its Window role, and the colour set above would
  // not show.
  widget->setAutoFillBackground(true);
}

}  // namespace pelmora
