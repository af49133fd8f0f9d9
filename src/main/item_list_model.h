// The table model behind the download list: one row per listed item with its
// "Video", "Size" and "Progress" texts, found by the item's key; its tooltip is the
// reason its last run did not finish, else what the tooltip source says. The window
// adds and removes rows as the item list does; the row-update bridge brings new texts.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "list/item.h"
#include "list/items_observer.h"

namespace pelmora {

class ItemListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kVideo = 0, kSize = 1, kProgress = 2, kColumnCount = 3 };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Adds a row at the end for the item with this key.
  void append_row(ItemKey key, const RowTexts& texts);
  // Removes row i; later rows move up one place.
  void remove_row_at(int row);
  void clear_rows();
  // Shows new texts in the item's row. False when the item has no row (any more).
  bool set_row_texts(ItemKey key, const RowTexts& texts);
  // The row of the item with this key, or -1.
  int row_of(ItemKey key) const;
  // Where the tooltip of a row without a reason comes from, asked each time the
  // tooltip is shown.
  void set_tooltip_source(std::function<QString(ItemKey)> source) {
    tooltip_source_ = std::move(source);
  }

 private:
  struct Row {
    ItemKey key;
    RowTexts texts;
  };
  std::vector<Row> rows_;
  std::function<QString(ItemKey)> tooltip_source_;
};

}  // namespace pelmora
