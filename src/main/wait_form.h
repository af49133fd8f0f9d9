// The "Please Wait" dialog shown while a page is grabbed: a borderless window with
// the waiting text, a hint about firewalls and a Stop button that gives up the grab.
#pragma once

#include <QWidget>
#include <optional>

#include "session/page_grab.h"

class QFrame;
class QLabel;
class QToolButton;

namespace pelmora {

class T_waitForm : public QWidget {
  Q_OBJECT

 public:
  explicit T_waitForm(QWidget* owner = nullptr);

  // The panel whose colour the dialog takes when it is activated.
  void attach(const QFrame* colour_source);
  // The grab that Stop gives up.
  void set_grab(const PageGrab& grab);

  void FormShow();
  void FormActivate();
  void Stop1AdvToolButtonClick();

  QFrame* RightAdvPanel;
  QLabel* WaitStaticText;
  QLabel* HTMLStaticText2;
  QToolButton* Stop1AdvToolButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Escape gives up the grab as Stop does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::optional<PageGrab> grab_;
  const QFrame* colour_source_ = nullptr;
};

}  // namespace pelmora
