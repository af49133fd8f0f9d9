// Fuzz target: the reader of the kept download list, on any list file text, and the
// checks every item read back passes before it is listed again. The records folder is
// empty, so no record vouches for any file and no file is opened.
#include <cstddef>
#include <cstdint>

#include "download/kept_item.h"
#include "download/partial_records.h"
#include "main/kept_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const pelmora::PartialRecords no_records{std::string()};
  for (pelmora::ItemView& entry : pelmora::KeptListFile::read(text)) {
    if (pelmora::restore_kept_item(entry.item, entry.progress, no_records) &&
        entry.item.partial_kept) {
      // Without a record no temporary file is ever taken as the item's own.
      __builtin_trap();
    }
  }
  return 0;
}
