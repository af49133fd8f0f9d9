#include "main/wait_form.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <chrono>

#include "main/window_style.h"

namespace pelmora {
namespace {

// How long Stop holds the window's thread at most while the grab ends.
constexpr auto kStopWait = std::chrono::seconds(10);

}  // namespace

T_waitForm::T_waitForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("_waitForm"));
  setFixedSize(325, 79);
  // The window has no caption a screen reader could say.
  setAccessibleName(tr("Please Wait"));

  const WindowColours colours = window_colours();
  RightAdvPanel =
      make_panel(this, "RightAdvPanel", QRect(0, 0, 325, 79), colours.panel, colours.outer_border);

  WaitStaticText = new QLabel(tr("Please Wait (up to 3 minutes) ..."), RightAdvPanel);
  place(WaitStaticText, "WaitStaticText", QRect(18, 14, 190, 17));
  WaitStaticText->setFont(tahoma(8, true));

  HTMLStaticText2 = new QLabel(tr("If you are having problems in getting the video, "
                                  "please double-check your firewall configuration."),
                               RightAdvPanel);
  place(HTMLStaticText2, "HTMLStaticText2", QRect(18, 37, 290, 33),
        QStringLiteral("color: %1;").arg(colours.caption.name()));
  HTMLStaticText2->setFont(tahoma());
  HTMLStaticText2->setWordWrap(true);

  Stop1AdvToolButton = new QToolButton(RightAdvPanel);
  place(Stop1AdvToolButton, "Stop1AdvToolButton", QRect(215, 9, 84, 22));
  Stop1AdvToolButton->setText(tr("&Stop"));
  Stop1AdvToolButton->setFont(tahoma(8, true));
  Stop1AdvToolButton->setAccessibleDescription(
      tr("Stops getting the video page; Escape does the same"));
  setAccessibleDescription(WaitStaticText->text() + QLatin1Char(' ') + HTMLStaticText2->text());

  connect(Stop1AdvToolButton, &QToolButton::clicked, this, &T_waitForm::Stop1AdvToolButtonClick);
}

void T_waitForm::attach(const QFrame* colour_source) {
  colour_source_ = colour_source;
}

void T_waitForm::set_grab(const PageGrab& grab) {
  grab_ = grab;
}

void T_waitForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void T_waitForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate();
  }
}

void T_waitForm::FormShow() {
  // Centred on the owner every time, since the owner may have moved since the last grab.
  if (const QWidget* owner = parentWidget()) {
    move(owner->geometry().center() - rect().center());
  }
  // The window stays on top by its flags; raising it brings it above the others now.
  raise();
  // The keyboard's focus comes along, so Escape or Space gives up the grab.
  activateWindow();
  Stop1AdvToolButton->setFocus(Qt::OtherFocusReason);
}

void T_waitForm::FormActivate() {
  if (colour_source_ != nullptr) {
    set_panel_colour(RightAdvPanel, panel_colour(colour_source_));
  }
}

void T_waitForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Stop1AdvToolButtonClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

void T_waitForm::Stop1AdvToolButtonClick() {
  Stop1AdvToolButton->setEnabled(false);
  if (grab_) {
    // The request in progress is aborted, so the grab ends at once; the window's
    // thread waits only for that end.
    grab_->stop();
    grab_->wait_ended(std::chrono::steady_clock::now() + kStopWait);
  }
  Stop1AdvToolButton->setEnabled(true);
  close();
}

}  // namespace pelmora
