/*
 * Tells the screen reader about the selected row's progress. announcement_for compares the last
 * announced status with the current one. ProgressAnnouncer checks again whenever model data
 * changes, the current row moves or its own single-shot timer fires. A change of state or of the
 * retry flag is told at once. A ten-percent step is told at once only when gap has passed since
 * the last announcement; otherwise later_ fires at the end of the gap. last_ holds the status last
 * told, or the row just selected, and is cleared while no row is selected.
 */
#include "main/progress_announcer.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

#include "main/item_list_model.h"

namespace pelmora {

Announcement announcement_for(const std::optional<AnnouncedStatus>& last,
                              const AnnouncedStatus& now, std::chrono::milliseconds elapsed,
                              std::chrono::milliseconds gap) {
  // A different row, or nothing told yet, gives no announcement; the caller records the new row
  // instead.
  if (!last || last->key != now.key) {
    return Announcement::kNone;
  }
  if (last->state != now.state || last->retrying != now.retrying) {
    return Announcement::kNow;
  }
  // Example: with a 2000 ms gap, a step from 40% to 50% after 500 ms gives kLater, and the timer
  // is set for the remaining 1500 ms.
  if (last->tenth != now.tenth) {
    return elapsed >= gap ? Announcement::kNow : Announcement::kLater;
  }
  return Announcement::kNone;
}

ProgressAnnouncer::ProgressAnnouncer(QTableView& list, const ItemListModel& model, QObject* parent,
                                     std::chrono::milliseconds gap)
    : QObject(parent), list_(list), model_(model), gap_(gap) {
  later_.setSingleShot(true);
  connect(&later_, &QTimer::timeout, this, &ProgressAnnouncer::consider);
  connect(&model, &QAbstractItemModel::dataChanged, this, &ProgressAnnouncer::consider);
  connect(list.selectionModel(), &QItemSelectionModel::currentChanged, this,
          &ProgressAnnouncer::consider);
  since_last_.start();
}

void ProgressAnnouncer::consider() {
  const QModelIndex current = list_.currentIndex();
  const std::optional<ItemView> shown = model_.item_at(current.row());
  if (!shown || !list_.selectionModel()->isRowSelected(current.row())) {
    // With no selected current row nothing is remembered, so selecting a row again starts fresh,
    // without an announcement.
    last_.reset();
    return;
  }
  // While the length is unknown the figure only steps round to show activity.
  const std::int64_t tenth =
      shown->length() > 0 ? std::clamp<std::int64_t>(shown->progress.percent, 0, 100) / 10 : 0;
  const AnnouncedStatus now{shown->key, shown->item.state, shown->progress.retry.has_value(),
                            tenth};
  const auto elapsed = std::chrono::milliseconds(since_last_.elapsed());
  switch (announcement_for(last_, now, elapsed, gap_)) {
    case Announcement::kNone:
      if (!last_ || last_->key != now.key) {
        // The screen reader reads a newly selected row as it moves there.
        last_ = now;
      }
      return;
    case Announcement::kLater:
      // A timer already running is kept, so repeated changes inside the gap give one later
      // announcement.
      if (!later_.isActive()) {
        later_.start(gap_ - elapsed);
      }
      return;
    case Announcement::kNow:
      announce(now);
      return;
  }
}

void ProgressAnnouncer::announce(const AnnouncedStatus& status) {
  last_ = status;
  // The clock restarts and the timer stops here, so the gap counts from this announcement, whether
  // it came at once or from the timer.
  since_last_.restart();
  later_.stop();
  const QModelIndex current = list_.currentIndex();
  emit announced(current);
  // The announced signal is emitted even when no accessibility client is active; only the
  // accessibility event depends on one.
  if (!QAccessible::isActive()) {
    return;
  }
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list_);
  QAccessibleTableInterface* table = view != nullptr ? view->tableInterface() : nullptr;
  QAccessibleInterface* cell =
      table != nullptr ? table->cellAt(current.row(), current.column()) : nullptr;
  // A DescriptionChanged event on the current cell lets the screen reader read it again; a missing
  // interface at any step skips the event.
  if (cell != nullptr) {
    QAccessibleEvent event(cell, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace pelmora
