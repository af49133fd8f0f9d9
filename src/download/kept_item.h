// An item of a download list kept from an earlier run, as it comes back. The kept list
// is a file the user (or anything else) may have changed, so its items pass the checks
// a live item passed on its way into the list, and an unfinished download resumes its
// temporary file only when the program's own record of it names the same file.
#pragma once

#include "list/item.h"

namespace pelmora {

class PartialRecords;

// Makes an item read back from a kept list ready to be listed again: no run; a
// finished item stays finished; an item that was running comes back stopped; a queued
// one comes back queued, for the session to put in its queue again; a failed one
// keeps its failure and reason; any other is ready at 0%. Its temporary file,
// validator and length are kept only when the records have the same temporary file
// for its page and folder and that file is the program's own, and are then taken from
// the record; the bytes of that file are then the item's received figure, and a stopped
// item shows their share. A file that is refused is never touched, and the item's reason
// says it was left alone. False, with the item not to be listed, when a value could not
// have come from the program: no title, page or folder, a state still grabbing, a format
// that does not exist, a size below -1, a file name that is not a plain name inside the
// folder, or another service than the one with a page grabber.
bool restore_kept_item(TItem& item, ItemProgress& progress, const PartialRecords& records);

}  // namespace pelmora
