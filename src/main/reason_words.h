// The core's reasons in the user's language: the pattern from the window's catalogue,
// the figures put in, control characters dropped (figures may come from a server).
#pragma once

#include <QString>

#include "util/reason_text.h"

namespace pelmora {

QString worded_reason(const ReasonText& reason);

}  // namespace pelmora
