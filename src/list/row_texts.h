// The texts of an item's row, drawn from its state and figures. This is the one place
// where "chunked", "Failed" and "42%" are written; nothing reads them back.
#pragma once

#include <cstdint>
#include <string>

#include "list/item.h"

namespace pelmora {

// The three texts of an item's row in the download list, and the reason of its last run.
struct RowTexts {
  std::string caption;   // "Video": the cleaned title
  std::string size;      // "Size": "chunked" or FmtFileSize of the size, later the progress
  std::string progress;  // "Progress": a decimal number followed by "%", "Failed" or "Queued"
  // Why the last run did not finish ("stalled for 30 s", "disk full", ...); empty
  // while it runs and after it finished. The window shows it as the row's tooltip.
  ReasonText reason = {};

  bool operator==(const RowTexts&) const = default;
};

// The Progress text of a failed run.
inline constexpr char kFailedProgress[] = "Failed";
// The Progress text of a run that waits in the queue for its turn.
inline constexpr char kQueuedProgress[] = "Queued";

// Size column text: "chunked" for an unknown size (-1), else FmtFileSize of the size.
std::string size_text(std::int64_t size, char separator);
// Caption = title; Size = the item's size, or the bytes received while its size is
// unknown; Progress = "Failed" for a failed run, "Queued" for one that waits for its
// turn, else the percent figure and "%".
// Sizes are written with the decimal separator of the session.
RowTexts row_texts(const ItemView& view, char separator);

}  // namespace pelmora
