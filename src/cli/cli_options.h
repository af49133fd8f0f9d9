// The command line of pelmora-dl and its parsing, with the configuration file that
// holds long options as "name = value" lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "download/name_template.h"
#include "util/network_settings.h"

namespace pelmora {

// The connections per download of pelmora-dl unless --connections says otherwise.
inline constexpr int kDefaultConnections = 4;

// How progress goes to standard error.
enum class ProgressStyle { kAuto, kBar, kPlain, kJson };
// Whether messages and progress use colour.
enum class ColorChoice { kAuto, kAlways, kNever };

struct CliOptions {
  std::vector<std::string> urls;
  std::string batch_file;  // a file of addresses, "-" for standard input; empty for none
  std::string output;      // empty: the window's stored save folder, else Documents
  std::string output_template = std::string(NameTemplate::kDefault);
  std::string download_archive;  // empty for none
  int format = 0;
  // A converted file carries no title, page address and date.
  bool no_tags = false;
  bool hd = false;
  std::string proxy;  // HOST:PORT, empty for none
  std::string proxy_user;
  // A transfer that moves fewer than 1,024 bytes in this many seconds fails as stalled.
  int stall_timeout = NetworkSettings::kDefaultStallSeconds;
  // How often a download tries again after a transient failure; 0 never does.
  int retries = NetworkSettings::kDefaultRetries;
  // How many connections one download may use at once.
  int connections = kDefaultConnections;
  bool quiet = false;
  // How many downloads run at once, the others waiting in turn; 0 is no limit.
  int max_parallel = 0;
  // Bytes per second for all downloads together; 0 is no limit.
  std::int64_t limit_rate = 0;
  bool print_json = false;  // describe each page as JSON, download nothing
  bool simulate = false;    // everything but the streams: print the paths
  ProgressStyle progress = ProgressStyle::kAuto;
  ColorChoice color = ColorChoice::kAuto;
};

// What parsing decided: run with the options, or end at once with an exit status
// after the text went to stdout (help, version) or stderr (bad usage, status 2).
struct CliParse {
  std::optional<CliOptions> options;
  int exit_status = 0;
};

// Parses the command line over the configuration file: --config FILE, else
// $XDG_CONFIG_HOME/pelmora-dl/config when it exists, unless --ignore-config.
CliParse parse_cli(int argc, const char* const* argv);

// The configuration file read when no --config is given.
std::string default_config_file();

// Every option's names as typed ("-o", "--output", ...), help and version included.
std::vector<std::string> cli_option_names();

}  // namespace pelmora
