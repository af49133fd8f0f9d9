// The table model behind the download list: the window's own copy of the listed
// items, one row each with its "Video", "Size" and "Progress" texts drawn from the
// item's state and figures; its tooltip is the reason its last run did not finish,
// else its speed and time left while it downloads. The row-update bridge keeps it in
// step with the session's events, on the window's thread.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "list/item.h"
#include "list/row_texts.h"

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

  // Adds a row at the end for the item; its sizes are written with the separator.
  void append_item(const ItemView& view, char separator);
  // Shows the item as it is now. False when it has no row (any more).
  bool update_item(const ItemView& view, char separator);
  // Removes the item's row; later rows move up one place. The row it had, or -1.
  int remove_item(ItemKey key);
  void clear_rows();
  // The row of the item with this key, or -1.
  int row_of(ItemKey key) const;
  // The item shown in the row; empty for a row that does not exist.
  std::optional<ItemView> item_at(int row) const;

 private:
  struct Row {
    ItemView view;
    RowTexts texts;
    char separator;
  };
  std::vector<Row> rows_;
};

}  // namespace pelmora
