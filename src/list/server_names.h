// The captions of the "Download From" list and the order in which the list shows
// them: "Auto" first, then the Pelmora site, then the other services.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Index of the Pelmora site in server_names.
constexpr std::size_t kPelmoraServerName = 23;

// Captions by index: 0 is "Auto"; the others name the video services, by their web
// domain except "Facebook". These indexes are not server codes.
extern const std::array<std::string_view, 41> server_names;
// Every index from 1 to 40 once, in the order the services are listed.
extern const std::array<std::size_t, 40> server_order;

// The list's captions by position: "Auto", the Pelmora site, then server_order
// without the Pelmora site.
std::vector<std::string> download_from_captions();

}  // namespace pelmora
