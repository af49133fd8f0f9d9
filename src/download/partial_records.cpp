/*
 * Stores and reads back the records of unfinished downloads as small name=value text files, one
 * per page and save folder, each named by a hash of the two. read_partial_record parses a record,
 * and is_sound_record and recorded_file decide whether its temporary file may be resumed; find
 * chains these and drops a record that fails. save writes through a fresh file, fsync and rename,
 * then syncs the folder. The public drop removes a record only while it still names the caller's
 * temporary file.
 */
#include "download/partial_records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "download/temporary_file.h"
#include "sys/file_ops.h"
#include "sys/unique_fd.h"
#include "util/format_helpers.h"
#include "util/trim_controls.h"

namespace pelmora {
namespace {

constexpr char kExtension[] = ".partial";

// FNV-1a: a stable short name for a page and its folder, the same in every run.
std::string key_of(const std::string& page, const std::string& save_folder) {
  std::uint64_t hash = 14695981039346656037ULL;
  // The newline between page and folder keeps pairs such as "ab" with "c" and "a" with "bc" from
  // hashing the same input.
  std::string keyed = page;
  keyed += '\n';
  keyed += save_folder;
  for (const char c : keyed) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  // Sixteen hex digits plus the terminating zero; %016llx pads with leading zeros, so every key
  // has the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Creates the folder and the ones above it that are missing, for the user alone.
bool make_folders(const std::string& folder) {
  // The search starts after the first character, so the leading slash of an absolute path gives no
  // empty prefix. Each prefix up to a slash is created in turn, and the last pass, with at at
  // npos, takes the whole folder: for "/a/b" first "/a", then "/a/b".
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    // A folder that already exists counts as success, so a repeated call succeeds; mode 0700
    // applies only to folders this call creates.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
    if (at == std::string::npos) {
      return true;
    }
  }
}

// The name of the file in the folder, when the path is a temporary file right inside it.
std::string temporary_name_in(const std::string& path, const std::string& save_folder) {
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) {
    return {};
  }
  const std::string name = path.substr(slash + 1);
  // Rebuilding the path from the save folder and the name, then comparing, rejects a path whose
  // directory part is not exactly the save folder, such as one with an extra level in between.
  return join_path(save_folder, name) == path && is_temporary_name(name) ? name : std::string();
}

// The whole text of a record file, or nothing for one larger than any record the
// program writes.
std::optional<std::string> read_record_file(const std::string& path) {
  constexpr std::size_t kLargestRecord = std::size_t{64} * 1024;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  // Asks for one byte more than the limit: when that many bytes arrive, the file is larger than
  // any record and is refused without reading the rest.
  std::string text(kLargestRecord + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kLargestRecord) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::string PartialRecords::folder_in(const std::string& state_folder) {
  return join_path(state_folder, "Brevando/Pelmora Video Downloader/partials");
}

std::string PartialRecords::path_of(const std::string& page, const std::string& save_folder) const {
  return join_path(folder_, key_of(page, save_folder) + kExtension);
}

PartialRecord read_partial_record(std::string_view text) {
  PartialRecord record;
  bool pieces_line = false;
  while (!text.empty()) {
    // std::min turns npos into the text size, so a last line without a newline is taken whole;
    // remove_prefix then drops the line and its newline, or the rest of the text at the end.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Splitting at the first '=' lets a value hold further '=' characters.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      continue;
    }
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (name == "page") {
      record.page = value;
    } else if (name == "stream") {
      record.stream = value;
    } else if (name == "temporary") {
      record.temporary = value;
    } else if (name == "validator") {
      record.validator = value;
    } else if (name == "length") {
      std::int64_t length = -1;
      const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      // The whole value must be a non-negative number; text such as "12x" or "-5" leaves the
      // length unknown at -1.
      record.length =
          error == std::errc() && at == value.data() + value.size() && length >= 0 ? length : -1;
    } else if (name == "pieces") {
      // A pieces line that does not parse becomes an empty list, which covers_file below rejects,
      // so the check still applies.
      record.pieces = read_pieces(value).value_or(std::vector<Piece>{});
      pieces_line = true;
    }
  }
  // Only a record that had a pieces line is checked; one without keeps the empty list that stands
  // for bytes from the start.
  if (pieces_line && !covers_file(record.pieces, record.length)) {
    // The file may have holes anywhere, so none of its bytes is trusted.
    record.pieces.clear();
    // With a known length the file keeps one piece covering it with nothing done, e.g. 0-0-1000
    // for 1000 bytes; without one, clearing the validator makes fits_record accept only an empty
    // file.
    if (record.length > 0) {
      record.pieces.push_back({0, 0, record.length});
    } else {
      record.validator.clear();
    }
  }
  return record;
}

bool is_sound_record(const PartialRecord& record, const std::string& save_folder) {
  // The length and pieces are numbers; only these four text fields can carry control characters.
  for (const std::string* value :
       {&record.page, &record.stream, &record.temporary, &record.validator}) {
    if (has_control_characters(*value)) {
      return false;
    }
  }
  return !temporary_name_in(record.temporary, save_folder).empty();
}

RecordedFile recorded_file(const PartialRecord& record) {
  struct stat info {};
  // lstat does not follow a symbolic link, so a link fails S_ISREG below. Only a missing file
  // counts as gone; any other failure, such as a denied search permission, counts as foreign.
  if (::lstat(record.temporary.c_str(), &info) != 0) {
    return errno == ENOENT ? RecordedFile::kGone : RecordedFile::kForeign;
  }
  // A second hard link or another owner makes the file foreign even when its size fits.
  const bool own = S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid();
  return own && fits_record(info.st_size, record.validator, record.length) ? RecordedFile::kFits
                                                                           : RecordedFile::kForeign;
}

bool fits_record(std::int64_t size, const std::string& validator, std::int64_t length) {
  // Example: size 500, length 1000 and no validator give false, since bytes of an unknown version
  // cannot be resumed; size 0 passes whatever the validator; a length of -1 puts no cap on the
  // size.
  return (length < 0 || size <= length) && (size == 0 || !validator.empty());
}

std::optional<PartialRecord> PartialRecords::find(const std::string& page,
                                                  const std::string& save_folder,
                                                  std::string* note) const {
  if (folder_.empty()) {
    return std::nullopt;
  }
  // A missing or oversized record file means no record, and nothing is dropped.
  const std::optional<std::string> text = read_record_file(path_of(page, save_folder));
  if (!text) {
    return std::nullopt;
  }
  const PartialRecord record = read_partial_record(*text);
  // Two pages may share a record's name; the record says whose it is.
  if (record.page != page) {
    return std::nullopt;
  }
  const RecordedFile file =
      is_sound_record(record, save_folder) ? recorded_file(record) : RecordedFile::kForeign;
  if (file == RecordedFile::kFits) {
    return record;
  }
  // A gone file and a foreign one both remove the record, but only a foreign one sets the note;
  // the temporary file itself is never touched.
  drop(page, save_folder);
  if (file == RecordedFile::kForeign && note != nullptr) {
    *note = kForeignPartialNote;
  }
  return std::nullopt;
}

bool PartialRecords::save(const PartialRecord& record) const {
  // The save folder is everything before the temporary file's last separator, the folder that find
  // later checks with is_sound_record.
  const std::size_t slash = record.temporary.rfind(kPathSeparator);
  if (folder_.empty() || slash == std::string::npos) {
    return false;
  }
  const std::string save_folder = record.temporary.substr(0, slash);
  std::string text;
  for (const auto& [name, value] : {std::pair<const char*, std::string>{"page", record.page},
                                    {"stream", record.stream},
                                    {"temporary", record.temporary},
                                    {"validator", record.validator},
                                    {"length", std::to_string(record.length)},
                                    {"pieces", pieces_text(record.pieces)}}) {
    // An empty piece list writes no pieces line, so reading it back skips the covers_file check.
    if (std::string_view(name) == "pieces" && record.pieces.empty()) {
      continue;
    }
    // A value that spans lines cannot be read back as written.
    if (value.find_first_of("\r\n") != std::string::npos) {
      return false;
    }
    text += std::string(name) + "=" + value + "\n";
  }
  // Folders are created only after every value has passed, so a refused record leaves nothing
  // behind.
  if (!make_folders(folder_)) {
    return false;
  }
  const std::string path = path_of(record.page, save_folder);
  // A random suffix next to the record's path, and O_EXCL makes open fail instead of reusing a
  // file that already exists.
  const std::string temporary = path + "." + RandomString("22222222");
  {
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    // The close done by reset is checked too; any failure removes the half-written file and leaves
    // the previous record in place.
    if (!fd || write_all(fd.get(), text) != 0 || ::fsync(fd.get()) != 0 || !fd.reset()) {
      remove_file(temporary);
      return false;
    }
  }
  // rename replaces the old record in one step, so a reader sees the old text or the new one,
  // never a part.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    remove_file(temporary);
    return false;
  }
  // The rename itself lasts only once the folder is on disk.
  UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failure to open or sync the folder returns false although the new record is already in
  // place.
  return folder && ::fsync(folder.get()) == 0;
}

void PartialRecords::drop(const std::string& page, const std::string& save_folder,
                          const std::string& temporary) const {
  if (folder_.empty()) {
    return;
  }
  const std::optional<std::string> text = read_record_file(path_of(page, save_folder));
  // Reading first keeps a record that another run has since written for a different temporary
  // file; a missing record file does nothing.
  if (text && read_partial_record(*text).temporary == temporary) {
    drop(page, save_folder);
  }
}

void PartialRecords::drop(const std::string& page, const std::string& save_folder) const {
  if (!folder_.empty()) {
    // Removes the record file without looking at it; the callers decide whether it is theirs.
    remove_file(path_of(page, save_folder));
  }
}

}  // namespace pelmora
