// Tells a screen reader how the selected row's download goes, at a pace it can speak.
// Each row's cells carry the row's status as their description (its Progress text,
// then its speed and time left, why it waits to try again, or why it failed); when the
// selected row's status is worth saying, the focused cell announces that its
// description changed, which a screen reader reads out. A new state is said at once;
// a Progress figure only when it reached another tenth, and no sooner than a few
// seconds after the last one, so a fast download is not read out percent by percent.
#pragma once

#include <QElapsedTimer>
#include <QModelIndex>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

#include "list/item.h"

class QTableView;

namespace pelmora {

class ItemListModel;

// What was last said of the selected row.
struct AnnouncedStatus {
  ItemKey key = 0;
  ItemState state = ItemState::kReady;
  bool retrying = false;
  std::int64_t tenth = 0;  // the Progress figure's tenth (0 to 10)

  bool operator==(const AnnouncedStatus&) const = default;
};

enum class Announcement { kNone, kNow, kLater };

// Whether the selected row's status `now` is to be said, after `last` was said
// `elapsed` ago: a row newly selected is read by the screen reader itself; a new
// state or the start or end of a wait to retry is said now; another tenth is said now
// when `gap` has passed since the last announcement, else later.
Announcement announcement_for(const std::optional<AnnouncedStatus>& last,
                              const AnnouncedStatus& now, std::chrono::milliseconds elapsed,
                              std::chrono::milliseconds gap);

class ProgressAnnouncer : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kGap{5000};

  // gap: the shortest time between two announcements of the Progress figure.
  ProgressAnnouncer(QTableView& list, const ItemListModel& model, QObject* parent = nullptr,
                    std::chrono::milliseconds gap = kGap);

 signals:
  // The cell whose description was announced, also while no screen reader listens.
  void announced(const QModelIndex& cell);

 private:
  // Looks at the selected row's status and says it when it is due.
  void consider();
  void announce(const AnnouncedStatus& status);

  QTableView& list_;
  const ItemListModel& model_;
  const std::chrono::milliseconds gap_;
  std::optional<AnnouncedStatus> last_;
  QElapsedTimer since_last_;
  QTimer later_;
};

}  // namespace pelmora
