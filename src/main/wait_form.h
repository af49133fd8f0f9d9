// The "Please Wait" dialog shown while a page is grabbed: a borderless window with
// the waiting text, a hint about firewalls and a Stop button.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QToolButton;

namespace pelmora {

class T_waitForm : public QWidget {
  Q_OBJECT

 public:
  explicit T_waitForm(QWidget* owner = nullptr);

  QFrame* RightAdvPanel;
  QLabel* WaitStaticText;
  QLabel* HTMLStaticText2;
  QToolButton* Stop1AdvToolButton;
};

}  // namespace pelmora
