// The colours and fonts the windows share, and small helpers that place and paint
// widgets at their fixed positions.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QWidget;

namespace pelmora {

// The panels, check boxes, labels and tool buttons of the main window.
inline const QColor kMainColour(219, 176, 106);
// The outer border of the main window's background panel.
inline const QColor kBorderColour(255, 153, 0);
// The colour the panels are defined with, kept by the proxy window.
inline const QColor kSkyBlue(166, 202, 240);
// The link box and the Add button.
inline const QColor kCream(255, 251, 240);
inline const QColor kNavy(0, 0, 128);
inline const QColor kHintGrey(128, 128, 128);

// "Tahoma" 8 pt, falling back to the desktop's sans-serif family where it is missing.
QFont tahoma(int point_size = 8, bool bold = false);

// Gives the widget its object name, parent-relative geometry and, when not empty, a
// style sheet.
void place(QWidget* widget, const char* name, QRect geometry, const QString& style = {});

// The program's windows set their own light backgrounds, so they set the text
// drawn on them too: black, whatever the desktop's palette says. Every function
// below that paints a background also sets this foreground.
inline const QColor kText(0, 0, 0);
inline const QColor kDisabledText(110, 110, 110);

// A panel painted in the colour, with a one-pixel border in border_colour.
QFrame* make_panel(QWidget* parent, const char* name, QRect geometry, const QColor& colour,
                   const QColor& border_colour);
// The colour a panel of make_panel is painted in now.
QColor panel_colour(const QFrame* panel);
// Paints a panel of make_panel in another colour; its border stays.
void set_panel_colour(QFrame* panel, const QColor& colour);

// Paints the widget's background and its buttons in the colour, with black text on
// both.
void paint_background(QWidget* widget, const QColor& colour);

}  // namespace pelmora
