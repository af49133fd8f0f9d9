/*
 * A flat table model over rows_, whose rows each keep the item's ItemView, the RowTexts computed
 * from it and the decimal separator those texts were written with. append_item, update_item,
 * remove_item and clear_rows change rows_ between Qt's begin/end notifications, so attached views
 * stay in step. Rows are found by a linear search on the item's key. data answers from the stored
 * texts and view and computes nothing heavy, except the tooltip and spoken descriptions.
 */
#include "main/item_list_model.h"
#include "main/reason_words.h"

#include "main/row_tooltip.h"
#include "util/display_text.h"

namespace pelmora {

// A child index of any row has no rows, so views treat the model as a flat list.
int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  // Rejects invalid indices and indices out of range or from another model, so the row lookup
  // below stays inside rows_.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
    return {};
  }
  const Row& shown = rows_[static_cast<std::size_t>(index.row())];
  const RowTexts& texts = shown.texts;
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kVideo:
        // The caption is the page's title: shown without its control characters.
        return QString::fromStdString(display_text(texts.caption));
      case kSize:
        // Shows "chunked" only when the item's size is -1 and the received count is negative.
        // Every other case shows the precomputed size text.
        return shown.view.item.size == -1 && shown.view.progress.received < 0
                   ? tr("chunked")
                   : QString::fromStdString(texts.size);
      case kProgress:
        // A failed item shows "Failed" in place of its progress text, whatever that text holds.
        return shown.view.item.state == ItemState::kFailed ? tr("Failed")
                                                           : QString::fromStdString(texts.progress);
      default:
        return {};
    }
  }
  // A download that did not finish says why; one that runs, how fast it goes.
  if (role == Qt::ToolTipRole && !texts.reason.empty()) {
    // The reason of an unfinished run takes precedence over the speed tooltip.
    return worded_reason(texts.reason);
  }
  if (role == Qt::ToolTipRole) {
    const QString tooltip = row_tooltip(shown.view.progress, shown.separator);
    // An empty QVariant, rather than an empty string, makes the view show no tooltip at all.
    return tooltip.isEmpty() ? QVariant() : QVariant(tooltip);
  }
  // Every cell of the row tells a screen reader how the row's download goes.
  if (role == Qt::AccessibleDescriptionRole) {
    return spoken_status(texts, shown.view.progress, shown.separator);
  }
  // Only the Progress column is centred, matching its header.
  if (role == Qt::TextAlignmentRole && index.column() == kProgress) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  }
  return {};
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) {
    return {};
  }
  if (role == Qt::DisplayRole) {
    switch (section) {
      case kVideo:
        return tr("Video");
      case kSize:
        return tr("Size");
      case kProgress:
        return tr("Progress");
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(Qt::Alignment(
        (section == kProgress ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
  }
  return {};
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) {
    return Qt::NoItemFlags;
  }
  // Rows can be selected but never edited.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// The new row's index is the current count, so it goes at the end; beginInsertRows must be called
// before the vector grows.
void ItemListModel::append_item(const ItemView& view, char separator) {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  rows_.push_back({view, row_texts(view, separator), separator});
  endInsertRows();
}

// The row is always replaced, so item_at returns the latest view even when nothing visible
// changed. dataChanged fires only when the texts or the speed, time left or retry differ, which
// saves views from repainting on every identical update.
bool ItemListModel::update_item(const ItemView& view, char separator) {
  const int row = row_of(view.key);
  if (row < 0) {
    return false;
  }
  Row& shown = rows_[static_cast<std::size_t>(row)];
  RowTexts texts = row_texts(view, separator);
  const bool texts_changed = texts != shown.texts;
  const bool tooltip_changed = view.progress.speed != shown.view.progress.speed ||
                               view.progress.seconds_left != shown.view.progress.seconds_left ||
                               view.progress.retry != shown.view.progress.retry;
  shown = {view, std::move(texts), separator};
  if (texts_changed || tooltip_changed) {
    emit dataChanged(index(row, kVideo), index(row, kProgress), {Qt::DisplayRole});
  }
  return true;
}

// The row is looked up before beginRemoveRows because the signal needs its index. A key with no
// row emits nothing and returns -1.
int ItemListModel::remove_item(ItemKey key) {
  const int row = row_of(key);
  if (row < 0) {
    return -1;
  }
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
  return row;
}

// An empty list skips the reset, so views are not reset for nothing.
void ItemListModel::clear_rows() {
  if (rows_.empty()) {
    return;
  }
  beginResetModel();
  rows_.clear();
  endResetModel();
}

// A linear scan from the top; the first row with a matching key wins.
int ItemListModel::row_of(ItemKey key) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].view.key == key) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Returns a copy of the stored view; out-of-range rows, including negative ones, give nullopt.
std::optional<ItemView> ItemListModel::item_at(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    return std::nullopt;
  }
  return rows_[static_cast<std::size_t>(row)].view;
}

}  // namespace pelmora
