// The records of unfinished downloads, kept across runs so that the same page saved
// into the same folder resumes its temporary file instead of starting over. One small
// file per page and folder in a folder of the program's own (under the user's state
// folder), each written atomically: a temporary file, fsync, rename. A record only
// ever names a temporary file that the program created in the save folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download/piece_plan.h"
#include "util/reason_text.h"

namespace pelmora {

struct PartialRecord {
  std::string page;       // the page address
  std::string stream;     // the stream address the bytes came from
  std::string temporary;  // the temporary file's path
  std::string validator;  // the version of the file the bytes belong to
  std::int64_t length = -1;
  // What several connections fetched: the pieces of the file and how far each got.
  // Empty when the file holds its bytes from the start, as many as its size.
  std::vector<Piece> pieces;
};

// The record a record file's text holds; lines it does not know are ignored. Pieces
// that do not cover the file in order count as none of their bytes on disk.
PartialRecord read_partial_record(std::string_view text);

// Whether a record may stand for an unfinished download in the save folder. A record
// is outside input: its temporary file must lie right inside the save folder under a
// temporary name, and no value may hold a control character.
bool is_sound_record(const PartialRecord& record, const std::string& save_folder);

// How the file a sound record names stands.
enum class RecordedFile {
  kFits,  // the program's own file, as far as the record tells: see recorded_file()
  kGone,
  kForeign,  // anything else: a link, another kind of file, another user's, a second
             // name of a file, bytes that do not fit the record
};
// Looks at the file without opening it or following a link: a regular file with one
// name, owned by this user, whose size fits the record (fits_record).
RecordedFile recorded_file(const PartialRecord& record);
// Whether `size` bytes on disk can be the unfinished download of a file of `length`
// bytes (-1 when unknown) in the version `validator` names: no more than the length,
// and bytes only when a validator says which version they belong to.
bool fits_record(std::int64_t size, const std::string& validator, std::int64_t length);

// The note for an unfinished download whose file was refused.
inline constexpr std::string_view kForeignPartialNote = PELMORA_TEXT(
    "pelmora::Reasons", "left the unfinished file alone: it is not one this program made");

class PartialRecords {
 public:
  // Keeps the records in the folder; an empty folder keeps none.
  explicit PartialRecords(std::string folder) : folder_(std::move(folder)) {}

  // The folder of the records under the user's state folder.
  static std::string folder_in(const std::string& state_folder);

  // The record of the page in the save folder, when its temporary file is still there
  // and is the program's own. A record whose file is gone is dropped; so is one that
  // is not sound or names a file that is not the program's own, and `note`, when
  // given, then says so (kForeignPartialNote). The file is never opened or removed.
  std::optional<PartialRecord> find(const std::string& page, const std::string& save_folder,
                                    std::string* note = nullptr) const;
  // Writes the record for its page in the folder of its temporary file, replacing the
  // one before. False when it could not be written.
  bool save(const PartialRecord& record) const;
  // Forgets the record of the page in the save folder when it names `temporary`; a
  // record that another run has written since, for a file of its own, stays.
  void drop(const std::string& page, const std::string& save_folder,
            const std::string& temporary) const;

 private:
  void drop(const std::string& page, const std::string& save_folder) const;
  std::string path_of(const std::string& page, const std::string& save_folder) const;

  std::string folder_;
};

}  // namespace pelmora
