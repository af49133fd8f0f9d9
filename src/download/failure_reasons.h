// The short texts that say why a download did not finish, in the user's words: the
// row's tooltip, Video Info and pelmora-dl's error line show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/reason_text.h"

namespace pelmora {

constexpr std::string_view kWebPageReason =
    PELMORA_TEXT("pelmora::Reasons", "the server sent a web page, not a video");
constexpr std::string_view kEmptyFileReason =
    PELMORA_TEXT("pelmora::Reasons", "the server sent an empty file");
constexpr std::string_view kStoppedReason = PELMORA_TEXT("pelmora::Reasons", "stopped");
// The converter refused the download: it is no video container (a playlist, a list of
// files, anything that names other files or addresses).
constexpr std::string_view kNotAVideoReason = PELMORA_TEXT("pelmora::Reasons", "not a video file");
// The download's temporary file is no longer the regular file the transfer wrote (a
// link or another file took its name).
constexpr std::string_view kNotOwnFileReason =
    PELMORA_TEXT("pelmora::Reasons", "the downloaded file is not one this program wrote");

// Why a file in the folder could not be created or written, from its errno: "disk
// full", "no permission to write in <folder>", "folder not found", or the system's
// words for anything else.
ReasonText file_error_reason(int error, const std::string& folder);
// Why a sub-folder that the file-name template asks for cannot be reached: "<path> is
// a symbolic link, not a folder", "<path> is not a folder", else as file_error_reason.
ReasonText sub_folder_reason(int error, const std::string& path);
// "incomplete (1.0 of 2.0 MB)"; with an unknown length "incomplete (1.0 MB, length
// unknown)".
ReasonText incomplete_reason(std::int64_t on_disk, std::int64_t length);
// "the server sent 3.0 MB, more than the 2.0 MB it stated".
ReasonText oversize_reason(std::int64_t on_disk, std::int64_t length);
// "the server answered HTTP 204 No Content, not a video": an answer whose status
// carries no video body.
ReasonText no_video_answer_reason(long status);
// "not enough space (needs 2.0 GB, 1.5 GB free)".
ReasonText space_reason(std::int64_t needed, std::int64_t free);
// "could not rename to <name>".
ReasonText rename_reason(const std::string& name);
// Why the folder cannot take a download ("folder not found", "no permission to write
// in <folder>", ...); empty when it exists and may be written.
ReasonText folder_problem(const std::string& folder);

}  // namespace pelmora
