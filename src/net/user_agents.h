// The two roles a request can play and the user agent each one sends: the page and the
// HEAD requests about a stream speak as a browser, the stream requests as the download
// client. The client factory picks the agent by the role it is asked for, so no caller
// sets an agent of its own.
#pragma once

#include <string>

namespace pelmora {

enum class RequestRole {
  kPage,    // a page GET or a HEAD asking for a stream's length
  kStream,  // a stream GET: its retries and its pieces too
};

struct UserAgents {
  std::string page;
  std::string stream;

  const std::string& of(RequestRole role) const {
    return role == RequestRole::kStream ? stream : page;
  }
};

}  // namespace pelmora
