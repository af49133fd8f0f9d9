// Widgets placed at fixed positions that follow their parent's size: a widget tied to
// its parent's right edge alone moves with that edge, one tied to the left and right
// edges widens with it, and the same for the top and bottom edges. A widget tied to
// neither edge of a direction keeps its place. The geometry at the time of anchoring
// belongs to the parent's size at that time; a parent that shrinks below it narrows
// the stretching widgets by the difference.
#pragma once

#include <Qt>

class QWidget;

namespace pelmora {

// Ties the widget to the given edges of its parent, from its present geometry and
// the parent's present size.
void anchor(QWidget* widget, Qt::Edges edges);

}  // namespace pelmora
