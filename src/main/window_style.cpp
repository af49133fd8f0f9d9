#include "main/window_style.h"

#include <QFrame>
#include <QPalette>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace pelmora {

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
  panel->setProperty(kColourProperty, colour);
  panel->setProperty(kBorderProperty, border_colour);
  // Labels and check boxes draw their text straight on the panel; a style sheet's
  // colours do not pass down as a palette does, so they get a rule of their own. A
  // label with its own colour keeps it.
  panel->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; }"
                                      "QLabel, QCheckBox { color: %4; }"
                                      "QLabel:disabled, QCheckBox:disabled { color: %5; }")
                           .arg(panel->objectName(), colour.name(), border_colour.name(),
                                kText.name(), kDisabledText.name()));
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
  return panel->property(kColourProperty).value<QColor>();
}

void set_panel_colour(QFrame* panel, const QColor& colour) {
  paint_panel(panel, colour, panel->property(kBorderProperty).value<QColor>());
}

void paint_background(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, kText);
  palette.setColor(QPalette::Button, colour);
  palette.setColor(QPalette::ButtonText, kText);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace pelmora
