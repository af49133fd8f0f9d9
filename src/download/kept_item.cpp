#include "download/kept_item.h"

#include "download/end_states.h"
#include "download/file_name_rule.h"
#include "download/output_formats.h"
#include "download/partial_records.h"
#include "download/temporary_file.h"
#include "list/link_recognition.h"
#include "sys/file_ops.h"

namespace pelmora {
namespace {

// A name that stays inside its folder: one path component, not hidden, within the
// file system's limit.
bool is_plain_name(const std::string& name) {
  return !name.empty() && name.size() <= kFileNameLimit && name.front() != '.' &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void forget_partial(TItem& item) {
  item.filenamet.clear();
  item.partial_kept = false;
  item.validator.clear();
  item.stated_length = -1;
}

}  // namespace

bool restore_kept_item(TItem& item, ItemProgress& progress, const PartialRecords& records) {
  if (item.title.empty() || item.link.empty() || item.saveto.empty() ||
      item.server != kPelmoraServer || item.state == ItemState::kGrabbing || item.format < 0 ||
      static_cast<std::size_t>(item.format) >= kOutputFormats.size() || item.size < -1 ||
      item.size_hq < -1 || !is_plain_name(item.filename) ||
      (!item.base_name.empty() && !is_plain_name(item.base_name))) {
    return false;
  }
  item.thread_id = 0;
  progress.speed.reset();
  progress.seconds_left.reset();
  if (item.state == ItemState::kFinished) {
    forget_partial(item);
    mark_finished(item, progress);
    return true;
  }
  std::string note;
  const std::optional<PartialRecord> record = records.find(item.link, item.saveto, &note);
  progress.received = -1;
  progress.total = 0;
  const bool claimed = item.partial_kept && !item.filenamet.empty();
  if (claimed && record && is_temporary_name(item.filenamet) &&
      record->temporary == join_path(item.saveto, item.filenamet)) {
    item.validator = record->validator;
    item.stated_length = record->length;
    // The row shows how much of the file the next Start resumes from.
    const long long on_disk = file_size(record->temporary);
    progress.received = on_disk > 0 ? on_disk : 0;
    progress.total = item.stated_length > 0 ? item.stated_length : 0;
  } else {
    // A name that is no temporary name of the folder, or a file that no record of the
    // program vouches for, is left alone, and the row says so; a file that is simply
    // gone needs no word.
    if (claimed && (!is_temporary_name(item.filenamet) ||
                    path_exists(join_path(item.saveto, item.filenamet)))) {
      note = kForeignPartialNote;
    }
    forget_partial(item);
  }
  if (item.state == ItemState::kQueued) {
    mark_queued(item, progress);
    progress.percent = 0;
  } else if (item.status() == kStatusDownloading || item.state == ItemState::kStopped) {
    mark_stopped(item, progress);
  } else if (item.state != ItemState::kFailed) {
    progress.percent = 0;
  }
  if (!note.empty()) {
    progress.reason = note;
  }
  return true;
}

}  // namespace pelmora
