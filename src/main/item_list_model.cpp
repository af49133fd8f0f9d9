#include "main/item_list_model.h"

#include "util/display_text.h"

namespace pelmora {

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
    return {};
  }
  const RowTexts& texts = rows_[static_cast<std::size_t>(index.row())].texts;
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kVideo:
        // The caption is the page's title: shown without its control characters.
        return QString::fromStdString(display_text(texts.caption));
      case kSize:
        return QString::fromStdString(texts.size);
      case kProgress:
        return QString::fromStdString(texts.progress);
      default:
        return {};
    }
  }
  // A download that did not finish says why; one that runs, how fast it goes.
  if (role == Qt::ToolTipRole && !texts.reason.empty()) {
    return QString::fromStdString(texts.reason);
  }
  if (role == Qt::ToolTipRole && tooltip_source_) {
    return tooltip_source_(rows_[static_cast<std::size_t>(index.row())].key);
  }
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
        return QStringLiteral("Video");
      case kSize:
        return QStringLiteral("Size");
      case kProgress:
        return QStringLiteral("Progress");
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

void ItemListModel::append_row(ItemKey key, const RowTexts& texts) {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  rows_.push_back({key, texts});
  endInsertRows();
}

void ItemListModel::remove_row_at(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    return;
  }
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

void ItemListModel::clear_rows() {
  if (rows_.empty()) {
    return;
  }
  beginResetModel();
  rows_.clear();
  endResetModel();
}

bool ItemListModel::set_row_texts(ItemKey key, const RowTexts& texts) {
  const int row = row_of(key);
  if (row < 0) {
    return false;
  }
  RowTexts& shown = rows_[static_cast<std::size_t>(row)].texts;
  if (shown == texts) {
    return true;
  }
  shown = texts;
  emit dataChanged(index(row, kVideo), index(row, kProgress), {Qt::DisplayRole});
  return true;
}

int ItemListModel::row_of(ItemKey key) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].key == key) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace pelmora
