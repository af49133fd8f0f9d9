// The identifier of a video: the last segment of its page address's path, without
// query and fragment ("funny-cat-12345" of https://www.pelmora.com/videos/funny-cat-12345).
// It stands for the video in file-name templates and in pelmora-dl's download
// archive; it is not checked, so text from it is made safe where it is used.
#pragma once

#include <string_view>

namespace pelmora {

std::string_view video_id(std::string_view page_address);

}  // namespace pelmora
