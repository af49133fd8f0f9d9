// The item information dialog "Info": rows of a blue caption and a value label (link,
// server, file name, folder, format, the duration, views and favourites that the
// page grab found, and why the last download did not finish) on a panel. "Video
// Info" opens it for the selected item.
#pragma once

#include <QWidget>

#include "list/item.h"

class QFrame;
class QLabel;

namespace pelmora {

class T_InfoForm : public QWidget {
  Q_OBJECT

 public:
  explicit T_InfoForm(QWidget* owner = nullptr);

  // The main window whose colours the dialog takes when it is activated.
  void attach(const QWidget* main_window, const QFrame* main_panel);
  // Fills the value labels with the item's particulars, the reason its last run did
  // not finish (empty when none) or when its download tries again, and the speed and
  // time left of its download (empty when none runs). Speeds are written with the decimal
  // separator.
  void show_item(const ItemView& view, char separator);

  void FormActivate();

  QFrame* AdvPanel1;
  QFrame* LeftAdvPanel;
  QLabel* Link2;
  QLabel* Server2;
  QLabel* Filename2;
  QLabel* Folder2;
  QLabel* Format2;
  QLabel* Length2;
  QLabel* Views2;
  QLabel* Favorited2;
  QLabel* Speed2;
  QLabel* Left2;
  QLabel* Reason2;

 protected:
  void showEvent(QShowEvent* event) override;
  // The keyboard goes back to the main window, where a desktop without a window manager
  // would leave no window active.
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const QWidget* main_window_ = nullptr;
  const QFrame* main_panel_ = nullptr;
};

}  // namespace pelmora
