/*
 * Holds the caption table of the Download From list and the order in which they are shown, and
 * builds the list's captions from them.
 */
#include "list/server_names.h"

namespace pelmora {

const std::array<std::string_view, 41> server_names{
    "Auto",          "4tube.com",        "alphaporno.com",   "beeg.com",       "blip.tv",
    "break.com",     "cbs.com",          "dailymotion.com",  "drtuber.com",    "empflix.com",
    "Facebook",      "godtube.com",      "guba.com",         "keezmovies.com", "megaporn.com",
    "megavideo.com", "metacafe.com",     "pornhub.com",      "pornotube.com",  "redtube.com",
    "rude.com",      "slutload.com",     "spankingtube.com", "pelmora.com",    "spankwire.com",
    "tangle.com",    "teachertube.com",  "tnaflix.com",      "tube8.com",      "veoh.com",
    "vho.com",       "video.google.com", "vids.myspace.com", "vimeo.com",      "xnxx.com",
    "xtube.com",     "xvideos.com",      "yardsextube.com",  "youporn.com",    "youtube.com",
    "yuvutu.com",
};

const std::array<std::size_t, 40> server_order{
    23, 39, 10, 25, 11, 33, 7,  5,  6,  15, 24, 29, 16, 34, 14, 17, 13, 27, 21, 8,
    18, 22, 19, 26, 38, 40, 36, 30, 28, 35, 20, 12, 4,  32, 31, 1,  9,  2,  37, 3,
};

// Yields 41 captions: "Auto", then server_names[kPelmoraServerName], then the 39 other indexes of
// server_order in turn. Because server_order lists 23 exactly once, the skip keeps the Pelmora
// caption from appearing twice. A caption's position in the result is not its index in
// server_names.
std::vector<std::string> download_from_captions() {
  std::vector<std::string> captions{std::string(server_names[0]),
                                    std::string(server_names[kPelmoraServerName])};
  for (const std::size_t index : server_order) {
    if (index != kPelmoraServerName) {
      captions.emplace_back(server_names[index]);
    }
  }
  return captions;
}

}  // namespace pelmora
