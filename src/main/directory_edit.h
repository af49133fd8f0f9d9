// The save-folder box: a read-only line showing a folder and an 18-pixel browse
// button that opens a folder chooser titled "Select Directory". The text changes only
// through the chooser and through the program; each change is announced. Both parts
// take the keyboard's focus: Enter, Space, F4 or Alt+Down on the line opens the
// chooser as the button does.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace pelmora {

class DirectoryEdit : public QWidget {
  Q_OBJECT

 public:
  explicit DirectoryEdit(QWidget* parent = nullptr);

  QString text() const;
  // Shows the text; announces the change when it differs from the shown one.
  void setText(const QString& text);
  // Goes back to the text shown before the last change.
  void undo();
  // The names a screen reader says for the line and for its browse button.
  void set_accessible_names(const QString& line, const QString& button);

 signals:
  void changed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void browse();

  QLineEdit* edit_;
  QToolButton* button_;
  QString previous_;
};

}  // namespace pelmora
