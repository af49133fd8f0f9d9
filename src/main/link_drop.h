// Links that arrive by drag and drop or from the clipboard: the link a drag or the
// clipboard carries, and the drop target that hands dropped links to the window.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace pelmora {

// The link in the data: the first address of a URI list, else the first line of its
// plain text that is not blank, trimmed. Empty when it carries neither.
QString carried_link(const QMimeData* data);

// Accepts drops that carry a link on the widgets it watches, while `accepting` says
// so, and hands each dropped link to `take`.
class LinkDropTarget : public QObject {
 public:
  LinkDropTarget(std::function<bool()> accepting, std::function<void(const QString&)> take,
                 QObject* parent);

  // Takes the widget's drops, instead of the widget's own handling of them.
  void watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> accepting_;
  std::function<void(const QString&)> take_;
};

}  // namespace pelmora
