#include "main/wait_form.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "main/window_style.h"

namespace pelmora {

T_waitForm::T_waitForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("_waitForm"));
  setFixedSize(325, 79);

  RightAdvPanel =
      make_panel(this, "RightAdvPanel", QRect(0, 0, 325, 79), kMainColour, kBorderColour);

  WaitStaticText = new QLabel(QStringLiteral("Please Wait (up to 3 minutes) ..."), RightAdvPanel);
  place(WaitStaticText, "WaitStaticText", QRect(18, 14, 190, 17));
  WaitStaticText->setFont(tahoma(8, true));

  HTMLStaticText2 = new QLabel(QStringLiteral("If you are having problems in getting the video, "
                                              "please double-check your firewall configuration."),
                               RightAdvPanel);
  place(HTMLStaticText2, "HTMLStaticText2", QRect(18, 37, 290, 33),
        QStringLiteral("color: #0000ff;"));
  HTMLStaticText2->setFont(tahoma());
  HTMLStaticText2->setWordWrap(true);

  Stop1AdvToolButton = new QToolButton(RightAdvPanel);
  place(Stop1AdvToolButton, "Stop1AdvToolButton", QRect(215, 9, 84, 22));
  Stop1AdvToolButton->setText(QStringLiteral("Stop"));
  Stop1AdvToolButton->setFont(tahoma(8, true));
}

}  // namespace pelmora
