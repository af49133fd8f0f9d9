// The command line of pelmora-dl and its parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/network_settings.h"

namespace pelmora {

struct CliOptions {
  std::vector<std::string> urls;
  std::string output;  // empty: the window's stored save folder, else Documents
  int format = 0;
  bool hd = false;
  std::string proxy;  // HOST:PORT, empty for none
  std::string proxy_user;
  // A transfer that moves fewer than 1,024 bytes in this many seconds fails as stalled.
  int stall_timeout = NetworkSettings::kDefaultStallSeconds;
  // How often a download tries again after a transient failure; 0 never does.
  int retries = NetworkSettings::kDefaultRetries;
  bool quiet = false;
  // How many downloads run at once, the others waiting in turn; 0 is no limit.
  int max_parallel = 0;
  // Bytes per second for all downloads together; 0 is no limit.
  std::int64_t limit_rate = 0;
};

// What parsing decided: run with the options, or end at once with an exit status
// after the text went to stdout (help, version) or stderr (bad usage, status 2).
struct CliParse {
  std::optional<CliOptions> options;
  int exit_status = 0;
};

CliParse parse_cli(int argc, const char* const* argv);

}  // namespace pelmora
