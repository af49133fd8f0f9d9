// The colours and fonts the windows share, and small helpers that place and paint
// widgets at their fixed positions.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QPalette;
class QWidget;

namespace pelmora {

// The program's own light scheme.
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
// The blue of the info dialog's captions and the wait dialog's hint.
inline const QColor kCaptionBlue(0, 0, 255);
// The program's panels set their own light backgrounds, so they set the text drawn
// on them too: black, whatever the desktop's palette says.
inline const QColor kText(0, 0, 0);
inline const QColor kDisabledText(110, 110, 110);

// The colours the windows paint with. On a light desktop palette they are the light
// scheme above; on a dark one the panels, fields and texts take the palette's own
// colours, so that the windows match the desktop and every text stays readable.
struct WindowColours {
  QColor panel;            // the windows and their panels
  QColor panel_border;     // the border of an inner panel
  QColor outer_border;     // the border of a window's background panel
  QColor proxy_panel;      // the proxy window's panel
  QColor text;             // text on the panels and tool buttons
  QColor disabled_text;    // a disabled label's or check box's text
  QColor button_border;    // a tool button's border under the pointer
  QColor button_pressed;   // a pressed tool button's border
  QColor button_disabled;  // a disabled tool button's caption
  QColor field;            // the link box and the Add button
  QColor field_pressed;    // the pressed Add button
  QColor field_text;       // text typed into the link box
  QColor hint;             // the link box's hint and the proxy boxes' text
  QColor example;          // the example line and its label
  QColor caption;          // the info dialog's captions and the wait dialog's hint
};

// True for a palette whose windows are dark.
bool is_dark(const QPalette& palette);
// The colours for the application's palette as it is now.
WindowColours window_colours();
WindowColours window_colours(const QPalette& palette);

// "Tahoma" 8 pt, falling back to the desktop's sans-serif family where it is missing.
QFont tahoma(int point_size = 8, bool bold = false);

// Gives the widget its object name, parent-relative geometry and, when not empty, a
// style sheet.
void place(QWidget* widget, const char* name, QRect geometry, const QString& style = {});

// A panel painted in the colour, with a one-pixel border in border_colour; its labels
// and check boxes draw their text in the text colour of window_colours().
QFrame* make_panel(QWidget* parent, const char* name, QRect geometry, const QColor& colour,
                   const QColor& border_colour);
// The colour a panel of make_panel is painted in now.
QColor panel_colour(const QFrame* panel);
// Paints a panel of make_panel in another colour; its border stays.
void set_panel_colour(QFrame* panel, const QColor& colour);

// Paints the widget's background and its buttons in the colour, with the text colour
// of window_colours() on both.
void paint_background(QWidget* widget, const QColor& colour);

}  // namespace pelmora
