// The records of unfinished downloads, kept across runs so that the same page saved
// into the same folder resumes its temporary file instead of starting over. One small
// file per page and folder in a folder of the program's own (under the user's state
// folder), each written atomically: a temporary file, fsync, rename. A record only
// ever names a temporary file that the program created in the save folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

struct PartialRecord {
  std::string page;       // the page address
  std::string stream;     // the stream address the bytes came from
  std::string temporary;  // the temporary file's path
  std::string validator;  // the version of the file the bytes belong to
  std::int64_t length = -1;
};

class PartialRecords {
 public:
  // Keeps the records in the folder; an empty folder keeps none.
  explicit PartialRecords(std::string folder) : folder_(std::move(folder)) {}

  // The folder of the records under the user's state folder.
  static std::string folder_in(const std::string& state_folder);

  // The record of the page in the save folder, when its temporary file is still there.
  // A record whose file is gone is dropped; one that names anything but a temporary
  // file of the save folder is ignored.
  std::optional<PartialRecord> find(const std::string& page, const std::string& save_folder) const;
  // Writes the record for its page in the folder of its temporary file, replacing the
  // one before. False when it could not be written.
  bool save(const PartialRecord& record) const;
  // Forgets the record of the page in the save folder.
  void drop(const std::string& page, const std::string& save_folder) const;

 private:
  std::string path_of(const std::string& page, const std::string& save_folder) const;

  std::string folder_;
};

}  // namespace pelmora
