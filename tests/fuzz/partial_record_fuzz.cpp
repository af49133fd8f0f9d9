// Fuzz target: the reader of the records of unfinished downloads, on any record file
// text: the record read from it, the checks that decide whether it may stand for a
// file of the save folder, and the request that its validator would make.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "download/partial_records.h"
#include "download/transfer_policy.h"
#include "util/trim_controls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const pelmora::PartialRecord record = pelmora::read_partial_record(text);
  const bool sound = pelmora::is_sound_record(record, "/videos");
  if (sound && (pelmora::has_control_characters(record.temporary) ||
                record.temporary.rfind("/videos/", 0) != 0)) {
    __builtin_trap();
  }
  const pelmora::RangeRequest range = pelmora::next_request(
      {record.length > 0 ? record.length / 2 : 1, record.validator, record.length});
  if (pelmora::has_control_characters(range.if_range)) {
    __builtin_trap();
  }
  return 0;
}
