// The converter's progress as its error output tells it: the input's length from the
// "Duration:" report and the position reached from the "time=" reports, and the
// percentage they give.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "util/decimal_separator.h"

namespace pelmora {

// Whole seconds; 0 means not known yet. Both keep their values from one read to the
// next.
struct ConverterProgress {
  std::uint32_t duration = 0;
  std::uint32_t position = 0;
};

// Takes the reports out of one read of the converter's error output. Only this read is
// looked at, and only the first report of each kind in it. The first duration found
// makes "." the run's decimal separator from then on.
void read_converter_reports(std::string_view text, ConverterProgress& progress,
                            DecimalSeparator& separator);
// position × 100 / duration, the remainder dropped and not clamped; empty while either
// is unknown.
std::optional<std::uint32_t> converter_percent(const ConverterProgress& progress);

}  // namespace pelmora
