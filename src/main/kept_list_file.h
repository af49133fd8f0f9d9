// The download list kept between runs: one JSON file in a folder of the program's own
// under the user's data folder, replaced as a whole at every save (written beside it,
// synced, renamed over it), so a crash leaves the list before or after the save and
// never half of it.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "list/item.h"

namespace pelmora {

class KeptListFile {
 public:
  explicit KeptListFile(QString path) : path_(std::move(path)) {}

  // <data folder>/Brevando/Pelmora Video Downloader/list.json
  static QString path_in(const QString& data_folder);
  const QString& path() const { return path_; }

  // Stores the items with their states and reasons; empty when saved, else why not.
  QString save(const std::vector<ItemView>& items) const;
  // The items as stored, in their order. The file is read as outside input: nothing
  // when it is missing, not a file, too large or not a list of items; an item with a
  // value of the wrong kind is left out. The values themselves are not checked here.
  std::vector<ItemView> load() const;
  // The items of a list file's text, read as load() reads the file.
  static std::vector<ItemView> read(const QByteArray& text);
  // Deletes the file; empty when none is left, else why not.
  QString remove() const;

 private:
  QString path_;
};

}  // namespace pelmora
