/*
 * Both methods ask the keeping callback first, so the file is read or written only while the user
 * keeps the list.
 */
#include "main/kept_list.h"

#include "session/download_session.h"

namespace pelmora {

void KeptList::restore() {
  if (keeping_()) {
    session_.restore(file_.load());
  }
}

QString KeptList::save() const {
  return keeping_() ? file_.save(session_.items()) : QString();
}

}  // namespace pelmora
