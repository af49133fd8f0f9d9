// The "Please Wait" dialog shown while a page is grabbed: a borderless window with
// the waiting text, a hint about firewalls and a Stop button that gives up the grab.
#pragma once

#include <QWidget>
#include <chrono>

class QFrame;
class QLabel;
class QToolButton;

namespace pelmora {

struct GrabState;

class T_waitForm : public QWidget {
  Q_OBJECT

 public:
  explicit T_waitForm(QWidget* owner = nullptr);

  // The grab that Stop gives up, and the panel whose colour the dialog takes when it
  // is activated.
  void attach(GrabState* grab, const QFrame* colour_source);
  // How long Stop holds the window's thread before it raises grab_done.
  void set_stop_wait(std::chrono::milliseconds wait) { stop_wait_ = wait; }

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

 private:
  GrabState* grab_ = nullptr;
  const QFrame* colour_source_ = nullptr;
  std::chrono::milliseconds stop_wait_{10000};
};

}  // namespace pelmora
