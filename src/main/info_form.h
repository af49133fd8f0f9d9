// The item information dialog "Info": five rows of a blue caption and a value label
// (link, server, file name, folder, format) on a panel.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace pelmora {

class T_InfoForm : public QWidget {
  Q_OBJECT

 public:
  explicit T_InfoForm(QWidget* owner = nullptr);

  QFrame* AdvPanel1;
  QFrame* LeftAdvPanel;
  QLabel* Link2;
  QLabel* Server2;
  QLabel* Filename2;
  QLabel* Folder2;
  QLabel* Format2;
};

}  // namespace pelmora
