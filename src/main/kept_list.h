// The download list kept between runs when the user asks for it: the session's listed
// items are saved into the kept list's file whenever the list or a state changes and
// when the window goes, brought back once at start, and the file is deleted when the
// user stops keeping the list.
#pragma once

#include <QString>
#include <functional>

#include "main/kept_list_file.h"

namespace pelmora {

class DownloadSession;

class KeptList {
 public:
  // `keeping` tells whether the user keeps the list now.
  KeptList(QString path, DownloadSession& session, std::function<bool()> keeping)
      : file_(std::move(path)), session_(session), keeping_(std::move(keeping)) {}

  // Lists the kept items again in the session, when the user keeps the list; they
  // pass the checks of a live item first.
  void restore();
  // Saves the session's listed items; empty when saved or when the list is not kept,
  // else why not.
  QString save() const;
  // Deletes the file; empty when none is left, else why not.
  QString remove() const { return file_.remove(); }

 private:
  KeptListFile file_;
  DownloadSession& session_;
  std::function<bool()> keeping_;
};

}  // namespace pelmora
