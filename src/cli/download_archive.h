// The download archive of pelmora-dl: a text file with one line per finished video,
// its site and its identifier ("pelmora funny-cat-12345"), so later runs skip what
// was downloaded once. Every addition rewrites the file beside itself and renames
// it over the old one, so a reader never sees half a line, and holds the file's lock
// while it does, so two runs that add at once both keep their lines.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace pelmora {

class DownloadArchive {
 public:
  // The archive in the file; a missing file is an empty archive. A damaged line is
  // told to `warn` with its number and ignored; a CR before a line end is not part of
  // the line. Empty when the file cannot be read, is a symbolic link or anything but a
  // regular file, or has a line longer than kLongestLine; `error` then says why.
  static std::optional<DownloadArchive> open(const std::string& file,
                                             const std::function<void(const std::string&)>& warn,
                                             std::string& error);

  bool contains(const std::string& id) const;
  // Adds the video. 0 when it is in the file, else the error number of the failure.
  // An identifier with blanks or control characters cannot be a line; EINVAL.
  int add(const std::string& id);

 private:
  explicit DownloadArchive(std::string file) : file_(std::move(file)) {}

  std::string file_;
  std::set<std::string> ids_;
};

}  // namespace pelmora
