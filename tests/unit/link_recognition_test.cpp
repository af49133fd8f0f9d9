#include "list/link_recognition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

class RecordingSink : public MessageSink {
 public:
  void show_error(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

TEST(RecogniseLink, AppendsOneItemPerPassingRowAndWarnsOncePerFailingRow) {
  struct Case {
    std::string link;
    std::vector<std::int32_t> codes;
    std::size_t messages;
  };
  const std::vector<Case> cases{
      // The Pelmora site: page test with case, site test without.
      {"https://www.pelmora.com/videos/funny-cat-12345", {34}, 0},
      {"https://www.pelmora.com/VIDEOS/funny-cat-12345", {}, 1},
      {"https://WWW.PELMORA.COM/videos/funny-cat-12345", {34}, 0},
      {"http://pelmora.tv/movies/12", {34}, 0},
      // YouTube: "v=" with case; a short link is found again with case.
      {"https://www.youtube.com/watch?v=abc", {1}, 0},
      {"https://www.youtube.com/watch?V=abc", {}, 1},
      {"https://youtu.be/abc", {1}, 0},
      {"https://YOUTU.BE/abc", {}, 1},
      // YouTube with the Google Video .com host: row 1 stays silent.
      {"https://www.youtube.com/watch?v=1&from=video.google.com/x?VID=2", {2}, 0},
      {"https://www.youtube.com/watch?v=1&from=video.google.com", {}, 1},
      // Google Video on any country domain, "docid=" in any case.
      {"http://video.google.de/videoplay?DocId=123", {2}, 0},
      {"http://VIDEO.GOOGLE.co.uk/videoplay?docid=123", {2}, 0},
      // GotPorn and XTube together: only GotPorn, nothing from XTube.
      {"http://www.gotporn.com/video/xtube.com-1", {68}, 0},
      {"http://www.xtube.com/play_re?id=1", {50}, 0},
      {"http://www.xtube.com/watch.php?id=1", {50}, 0},
      {"http://www.xtube.com/user/1", {}, 1},
      // Vimeo always passes its page test.
      {"https://vimeo.com/12345", {48}, 0},
      {"HTTPS://VIMEO.COM/12345", {48}, 0},
      // Tangle and GodTube share a code.
      {"http://www.tangle.com/view_video?viewkey=abc", {54}, 0},
      {"http://www.godtube.com/watch/?id=1", {54}, 0},
      // Blip and RedTube need their domain in lower case in the page test.
      {"http://blip.tv/file/123", {21}, 0},
      {"http://BLIP.TV/file/123", {}, 1},
      {"http://www.redtube.com/123", {9}, 0},
      {"http://www.REDTUBE.com/123", {}, 1},
      {"http://www.redtube.com", {}, 1},
      // Rude: the letter "v" with case anywhere in the link.
      {"http://www.rude.com/view/1", {36}, 0},
      {"http://www.rude.com/VIEW/1", {}, 1},
      // Xnxx needs the dot before its domain.
      {"http://www.xnxx.com/video-1", {55}, 0},
      {"http://xnxx.com/video-1", {}, 0},
      {"http://www.teachertube.com/viewVideo.php?video_id=1", {19}, 0},
      {"http://www.cbs.com/video/1", {53}, 0},
      {"http://beeg.com/123", {71}, 0},
      // Rows are independent: one link can pass several rows, or fail some and pass
      // others, and every failing row warns.
      {"http://www.pelmora.com/videos/1?ref=vimeo.com", {48, 34}, 0},
      {"http://www.pelmora.com/videos/1?ref=metacafe.com", {34}, 1},
      {"http://www.metacafe.com/x?ref=guba.com", {}, 2},
      // Unknown sites: nothing at all.
      {"https://example.org/videos/1", {}, 0},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ItemList items;
    RecordingSink sink;
    EXPECT_EQ(recognise_link(c.link, items, sink), !c.codes.empty());
    std::vector<std::int32_t> codes;
    for (const ItemList::Entry& entry : items.snapshot()) {
      codes.push_back(entry.item.server);
      EXPECT_EQ(entry.item.link, c.link);
      EXPECT_EQ(entry.item.status(), kStatusNew);
      EXPECT_FALSE(entry.listed());
    }
    EXPECT_EQ(codes, c.codes);
    ASSERT_EQ(sink.messages.size(), c.messages);
    for (const std::string& message : sink.messages) {
      EXPECT_EQ(message, "Invalid link. Example: https://www.pelmora.com/videos/funny-cat-12345");
    }
  }
}

TEST(RecogniseLink, ExampleAddressIsAValidPelmoraLink) {
  ItemList items;
  RecordingSink sink;
  EXPECT_TRUE(recognise_link(std::string(kExampleAddress), items, sink));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.item_at(0)->server, kPelmoraServer);
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace pelmora
