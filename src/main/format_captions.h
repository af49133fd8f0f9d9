// The captions of the "Save As" list in the user's language. The core names its output
// formats in English; the window words each one through the translation catalogue.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmora {

// The caption of the output format at `format` in kOutputFormats, translated; the
// number itself for a code outside the list.
QString format_caption(std::int32_t format);

}  // namespace pelmora
