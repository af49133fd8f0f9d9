// What the desktop notification of an ended download says: "Download finished" or
// "Download failed" with the video's title, and on failure why.
#pragma once

#include <QString>

#include "list/item.h"

namespace pelmora {

struct EndNotice {
  QString summary;
  QString body;
  QString category;  // the notification category of the end
};

EndNotice end_notice(const ItemView& view, bool failed);

}  // namespace pelmora
