#include "main/accessible_drop_down.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace pelmora {
namespace {

// A drop-down list as a reader sees it: named by its accessible name or its label,
// its chosen entry (or typed text) as its value, its entries as its child, and an
// action that opens and closes them.
class AccessibleDropDown : public QAccessibleWidget {
 public:
  explicit AccessibleDropDown(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = box()->view()->isVisible();
    return state;
  }

  int childCount() const override { return box()->isEditable() ? 2 : 1; }

  QAccessibleInterface* child(int index) const override {
    if (index == 0) {
      return QAccessible::queryAccessibleInterface(box()->view());
    }
    if (index == 1 && box()->isEditable()) {
      return QAccessible::queryAccessibleInterface(box()->lineEdit());
    }
    return nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child->object() == box()->view()) {
      return 0;
    }
    if (box()->isEditable() && child->object() == box()->lineEdit()) {
      return 1;
    }
    return -1;
  }

  // The typed text of an editable list has the focus whenever the list has.
  QAccessibleInterface* focusChild() const override {
    return box()->isEditable() ? child(1) : nullptr;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

  void doAction(const QString& name) override {
    if (name != showMenuAction() && name != pressAction()) {
      QAccessibleWidget::doAction(name);
    } else if (box()->view()->isVisible()) {
      box()->hidePopup();
    } else {
      box()->showPopup();
    }
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* drop_down_factory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("QComboBox")) {
    return new AccessibleDropDown(static_cast<QComboBox*>(object));
  }
  return nullptr;
}

}  // namespace

void install_accessible_drop_downs() {
  // Qt asks the factories installed last first, so this one answers for QComboBox
  // before Qt's own; installing it twice keeps one entry.
  QAccessible::installFactory(drop_down_factory);
}

}  // namespace pelmora
