// A local Pelmora site for runs of the real window: serves one video page and its
// stream from the test site, prints the page's address and the two variables that
// point the program's clients at the site, and serves until SIGINT or SIGTERM.
//
//   demo_site [STREAM_BYTES]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sample_page.h"
#include "test_site.h"

int main(int argc, char* argv[]) {
  const long long stream_bytes = argc > 1 ? std::atoll(argv[1]) : 4 * 1024 * 1024;

  // The signals are taken synchronously below, so they must be blocked before the
  // site's threads start and inherit the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  pelmora::testing::TestSite site;
  const std::string stream = site.https_url("cdn.pelmora.com", "/v/cat-480.mp4");
  pelmora::testing::SamplePage page;
  page.title = "Funny cat on the sofa, free video - Pelmora";
  page.streams = {{"480p", pelmora::testing::escaped(stream)}};
  site.on("/videos/funny-cat-on-the-sofa", pelmora::testing::html(make_pelmora_page(page)));
  pelmora::testing::Reply video;
  video.content_type = "video/mp4";
  video.generated_size = stream_bytes;
  site.on("/v/cat-480.mp4", video);

  std::printf("LINK=%s\n",
              site.https_url("www.pelmora.com", "/videos/funny-cat-on-the-sofa").c_str());
  std::printf("PELMORA_RESOLVE=%s\n", std::getenv("PELMORA_RESOLVE"));
  std::printf("PELMORA_CA_BUNDLE=%s\n", std::getenv("PELMORA_CA_BUNDLE"));
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  return 0;
}
