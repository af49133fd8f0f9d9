/*
 * Keeps widgets tied to their parent's edges by filtering the parent's resize events. anchor finds
 * or makes the parent's single AnchorKeeper child, looked up by object name, and adds the widget
 * with its current geometry. On every resize the keeper places each widget again from that stored
 * geometry.
 */
#include "main/anchors.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace pelmora {
namespace {

// Watches one parent and moves or stretches its anchored children when it resizes.
class AnchorKeeper : public QObject {
 public:
  // base_ is the parent's size when the keeper is made, and every later offset is measured from
  // it, for widgets added at any time. The parent owns the keeper.
  explicit AnchorKeeper(QWidget* parent) : QObject(parent), parent_(parent), base_(parent->size()) {
    setObjectName(QStringLiteral("AnchorKeeper"));
    parent->installEventFilter(this);
  }

  void add(QWidget* widget, Qt::Edges edges) {
    anchored_.push_back({widget, widget->geometry(), edges});
    place(anchored_.back());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent_ && event->type() == QEvent::Resize) {
      for (const Anchored& entry : anchored_) {
        place(entry);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  struct Anchored {
    QPointer<QWidget> widget;
    QRect base;
    Qt::Edges edges;
  };

  // Example: the parent is 100 wider than base_. A right-only widget at x 300 moves to 400, and a
  // left-and-right one 200 wide becomes 300. Destroyed widgets are skipped.
  void place(const Anchored& entry) const {
    if (entry.widget == nullptr) {
      return;
    }
    const int dx = parent_->width() - base_.width();
    const int dy = parent_->height() - base_.height();
    QRect geometry = entry.base;
    if (entry.edges.testFlag(Qt::RightEdge)) {
      if (entry.edges.testFlag(Qt::LeftEdge)) {
        geometry.setWidth(std::max(0, geometry.width() + dx));
      } else {
        geometry.translate(dx, 0);
      }
    }
    if (entry.edges.testFlag(Qt::BottomEdge)) {
      if (entry.edges.testFlag(Qt::TopEdge)) {
        geometry.setHeight(std::max(0, geometry.height() + dy));
      } else {
        geometry.translate(0, dy);
      }
    }
    entry.widget->setGeometry(geometry);
  }

  QWidget* parent_;
  QSize base_;
  std::vector<Anchored> anchored_;
};

}  // namespace

void anchor(QWidget* widget, Qt::Edges edges) {
  QWidget* parent = widget->parentWidget();
  auto* keeper =
      parent->findChild<AnchorKeeper*>(QStringLiteral("AnchorKeeper"), Qt::FindDirectChildrenOnly);
  if (keeper == nullptr) {
    keeper = new AnchorKeeper(parent);
  }
  keeper->add(widget, edges);
}

}  // namespace pelmora
