/*
 * Builds the user-facing texts that say why a download did not finish, each a translatable
 * ReasonText with its arguments. File errors are sorted by errno into a few plain cases. Sizes are
 * written in the largest binary unit (B, KB, MB, GB) that the amount fills, with one decimal above
 * bytes. folder_problem checks the folder with stat and access and turns the first failure into
 * the same file-error text.
 */
#include "download/failure_reasons.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "net/response_head.h"

namespace pelmora {
namespace {

struct Unit {
  std::int64_t size;
  const char* name;
};

// The units run from small to large; unit_for relies on that order, because each unit that fits
// overwrites the one before.
constexpr std::array<Unit, 4> kUnits{{
    {1, "B"},
    {1024, "KB"},
    {1024LL * 1024, "MB"},
    {1024LL * 1024 * 1024, "GB"},
}};

// The largest unit that the amount fills at least once.
Unit unit_for(std::int64_t bytes) {
  // Amounts below 1, including 0 and negatives, stay in bytes.
  Unit chosen = kUnits.front();
  for (const Unit& unit : kUnits) {
    if (bytes >= unit.size) {
      chosen = unit;
    }
  }
  return chosen;
}

// The amount in the unit: whole bytes, else one decimal with a "." whatever the
// locale.
std::string in_unit(std::int64_t bytes, const Unit& unit) {
  if (unit.size == 1) {
    return std::to_string(bytes);
  }
  char text[32];
  // For example, 1572864 / 1048576 = 1.5, written as "1.5".
  const double value = static_cast<double>(bytes) / static_cast<double>(unit.size);
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
  return std::string(text, result.ptr);
}

std::string with_unit(std::int64_t bytes) {
  const Unit unit = unit_for(bytes);
  return in_unit(bytes, unit) + " " + unit.name;
}

}  // namespace

ReasonText file_error_reason(int error, const std::string& folder) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return PELMORA_TEXT("pelmora::Reasons", "disk full");
    case EACCES:
    case EPERM:
    case EROFS:
      return {PELMORA_TEXT("pelmora::Reasons", "no permission to write in %1"), {folder}};
    case ENOENT:
    case ENOTDIR:
      return PELMORA_TEXT("pelmora::Reasons", "folder not found");
    default:
      return {PELMORA_TEXT("pelmora::Reasons", "could not write in %1: %2"),
              {folder, std::strerror(error)}};
  }
}

ReasonText sub_folder_reason(int error, const std::string& path) {
  switch (error) {
    case ELOOP:
      return {PELMORA_TEXT("pelmora::Reasons", "%1 is a symbolic link, not a folder"), {path}};
    case ENOTDIR:
      return {PELMORA_TEXT("pelmora::Reasons", "%1 is not a folder"), {path}};
    default:
      // Any other errno gets the general file-error texts, with the path in place of the folder.
      return file_error_reason(error, path);
  }
}

ReasonText incomplete_reason(std::int64_t on_disk, std::int64_t length) {
  // A negative length means no length is known.
  if (length < 0) {
    return {PELMORA_TEXT("pelmora::Reasons", "incomplete (%1, length unknown)"),
            {with_unit(on_disk)}};
  }
  // Both amounts use the unit of the length, so 1048576 of 2097152 bytes reads "1.0 of 2.0 MB",
  // with the unit named once.
  const Unit unit = unit_for(length);
  return {PELMORA_TEXT("pelmora::Reasons", "incomplete (%1 of %2)"),
          {in_unit(on_disk, unit), in_unit(length, unit) + " " + unit.name}};
}

ReasonText oversize_reason(std::int64_t on_disk, std::int64_t length) {
  return {PELMORA_TEXT("pelmora::Reasons", "the server sent %1, more than the %2 it stated"),
          {with_unit(on_disk), with_unit(length)}};
}

ReasonText no_video_answer_reason(long status) {
  return {PELMORA_TEXT("pelmora::Reasons", "the server answered %1, not a video"),
          {status_text(status)}};
}

ReasonText space_reason(std::int64_t needed, std::int64_t free) {
  return {PELMORA_TEXT("pelmora::Reasons", "not enough space (needs %1, %2 free)"),
          {with_unit(needed), with_unit(free)}};
}

ReasonText rename_reason(const std::string& name) {
  return {PELMORA_TEXT("pelmora::Reasons", "could not rename to %1"), {name}};
}

ReasonText folder_problem(const std::string& folder) {
  struct stat info {};
  if (folder.empty() || ::stat(folder.c_str(), &info) != 0) {
    // An empty folder name is reported as not found without calling stat; otherwise stat's errno
    // picks the text.
    return file_error_reason(folder.empty() ? ENOENT : errno, folder);
  }
  if (!S_ISDIR(info.st_mode)) {
    return file_error_reason(ENOTDIR, folder);
  }
  // Creating a file needs write and search permission on the folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return file_error_reason(errno, folder);
  }
  return {};
}

}  // namespace pelmora
