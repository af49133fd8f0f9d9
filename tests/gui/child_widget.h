// Finds a window's control by its object name, as a user finds it by its place: the
// one child of that name that belongs to the window itself (not to a dialog the window
// owns). A missing or doubled control fails the test.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace pelmora::testing {

template <typename Child>
Child* child(const QWidget& window, const char* name) {
  QList<Child*> found = window.findChildren<Child*>(QString::fromLatin1(name));
  if constexpr (std::is_base_of_v<QWidget, Child>) {
    // A pop-up menu is a window of its own, so the widget's place is its parent's.
    found.removeIf([&window](const Child* widget) {
      return widget->parentWidget() == nullptr || widget->parentWidget()->window() != &window;
    });
  }
  if (found.size() != 1) {
    throw std::runtime_error(std::to_string(found.size()) + " controls named " + name + " in " +
                             window.objectName().toStdString());
  }
  return found.front();
}

}  // namespace pelmora::testing
