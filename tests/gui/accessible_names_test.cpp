// The names a screen reader says for the windows AT-SPI cannot reach on its own from
// the program's window list: the list's pop-up commands, Video Info and the wait
// dialog, read through the same accessibility interfaces Qt hands to the bridge.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include "window_fixture.h"

namespace pelmora::testing {
namespace {

// Every control below the interface that would be said without a name.
void collect_unnamed(QAccessibleInterface* node, QStringList& unnamed) {
  if (node == nullptr) {
    return;
  }
  const QAccessible::Role role = node->role();
  const bool needs_name = role == QAccessible::Button || role == QAccessible::EditableText ||
                          role == QAccessible::ComboBox || role == QAccessible::CheckBox ||
                          role == QAccessible::MenuItem || role == QAccessible::Table;
  if (needs_name && node->text(QAccessible::Name).trimmed().isEmpty()) {
    unnamed.append(QStringLiteral("%1 (role %2)")
                       .arg(node->object() != nullptr ? node->object()->objectName() : QString())
                       .arg(static_cast<int>(role)));
  }
  for (int i = 0; i < node->childCount(); ++i) {
    collect_unnamed(node->child(i), unnamed);
  }
}

class AccessibleNamesTest : public WindowTest {};

TEST_F(AccessibleNamesTest, PopUpCommandsVideoInfoAndTheWaitDialogAreNamed) {
  for (QWidget* window : std::initializer_list<QWidget*>{
           child<QMenu>(form(), "AdvPopupMenu"), &windows->_InfoForm, &windows->_waitForm}) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(root, nullptr);
    EXPECT_GT(root->childCount(), 0);
    QStringList unnamed;
    collect_unnamed(root, unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    window->hide();
  }
}

}  // namespace
}  // namespace pelmora::testing
