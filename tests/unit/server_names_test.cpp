/*
 * Checks the list of download sources the user picks from: the automatic choice comes first, then
 * the program's own site, then every service in the order server_order sets. The second test sorts
 * server_order and requires exactly 1 up to its size, so each service index appears once and index
 * 0, the automatic choice, never appears in the ordering.
 */
#include "list/server_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelmora {
namespace {

TEST(ServerNames, ListsAutoThePelmoraSiteThenTheServicesInTheirOrder) {
  const std::vector<std::string> expected{
      "Auto",
      "pelmora.com",
      "youtube.com",
      "Facebook",
      "tangle.com",
      "godtube.com",
      "vimeo.com",
      "dailymotion.com",
      "break.com",
      "cbs.com",
      "megavideo.com",
      "spankwire.com",
      "veoh.com",
      "metacafe.com",
      "xnxx.com",
      "megaporn.com",
      "pornhub.com",
      "keezmovies.com",
      "tnaflix.com",
      "slutload.com",
      "drtuber.com",
      "pornotube.com",
      "spankingtube.com",
      "redtube.com",
      "teachertube.com",
      "youporn.com",
      "yuvutu.com",
      "xvideos.com",
      "vho.com",
      "tube8.com",
      "xtube.com",
      "rude.com",
      "guba.com",
      "blip.tv",
      "vids.myspace.com",
      "video.google.com",
      "4tube.com",
      "empflix.com",
      "alphaporno.com",
      "yardsextube.com",
      "beeg.com",
  };
  EXPECT_EQ(download_from_captions(), expected);
}

TEST(ServerNames, OrderNamesEveryServiceOnce) {
  std::vector<std::size_t> order(server_order.begin(), server_order.end());
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i], i + 1);
  }
  EXPECT_EQ(server_names[0], "Auto");
  EXPECT_EQ(server_names[kPelmoraServerName], "pelmora.com");
}

}  // namespace
}  // namespace pelmora
