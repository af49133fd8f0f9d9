#include "main/window_style.h"

#include <QFrame>
#include <QPalette>
#include <QStringList>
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

QFrame* make_panel(QWidget* parent, const char* name, QRect geometry, const QColor& colour,
                   const QColor& border_colour) {
  auto* panel = new QFrame(parent);
  place(panel, name, geometry,
        QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; }")
            .arg(QString::fromLatin1(name), colour.name(), border_colour.name()));
  return panel;
}

void paint_background(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Button, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace pelmora
