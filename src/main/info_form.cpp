#include "main/info_form.h"

#include <QFrame>
#include <QLabel>

#include "main/window_style.h"

namespace pelmora {

T_InfoForm::T_InfoForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("_InfoForm"));
  setWindowTitle(QStringLiteral("Info"));
  setFixedSize(521, 152);
  paint_background(this, kMainColour);

  AdvPanel1 = make_panel(this, "AdvPanel1", QRect(0, 0, 521, 152), kMainColour, kBorderColour);
  LeftAdvPanel = make_panel(AdvPanel1, "LeftAdvPanel", QRect(10, 10, 496, 131), kMainColour,
                            kMainColour.darker(125));

  struct Row {
    const char* caption;
    const char* value_name;
    QLabel* T_InfoForm::*value;
    int y;
  };
  const Row rows[] = {{"Link", "Link2", &T_InfoForm::Link2, 18},
                      {"Server", "Server2", &T_InfoForm::Server2, 36},
                      {"Filename", "Filename2", &T_InfoForm::Filename2, 56},
                      {"Folder", "Folder2", &T_InfoForm::Folder2, 76},
                      {"Format", "Format2", &T_InfoForm::Format2, 95}};
  for (const Row& row : rows) {
    auto* caption = new QLabel(QString::fromLatin1(row.caption), LeftAdvPanel);
    place(caption, row.caption, QRect(18, row.y, 54, 16), QStringLiteral("color: #0000ff;"));
    caption->setFont(tahoma());
    auto* value = new QLabel(QString::fromLatin1(row.caption), LeftAdvPanel);
    place(value, row.value_name, QRect(74, row.y, 410, 16));
    value->setFont(tahoma());
    this->*row.value = value;
  }
}

}  // namespace pelmora
