#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>

#include "cli/byte_rate.h"

namespace pelmora {
namespace {

constexpr int kBadUsage = 2;
constexpr int kLastFormat = 10;
// A day: longer stall times are surely typing mistakes.
constexpr int kLongestStall = 86400;
constexpr int kMostRetries = 1000;
constexpr int kLastPort = 65535;

// HOST:PORT with a host and a port number of 1 to 65535. Anything else would leave the
// proxy without an address or on a port nobody asked for.
std::string proxy_address_error(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    return "must be HOST:PORT";
  }
  if (text.find_first_not_of(' ') >= colon) {
    return "names no host";
  }
  const std::string port = text.substr(colon + 1);
  int number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (port.empty() || error != std::errc() || end != port.data() + port.size() || number < 1 ||
      number > kLastPort) {
    return "needs a port number from 1 to 65535";
  }
  return {};
}

}  // namespace

CliParse parse_cli(int argc, const char* const* argv) {
  CliOptions options;
  CLI::App app("Downloads Pelmora videos from their page addresses.", "pelmora-dl");
  app.set_version_flag("--version", std::string("pelmora-dl ") + PELMORA_VERSION);
  app.add_option("-o,--output", options.output,
                 "folder to save into (default: the window's stored save folder, else "
                 "Documents)")
      ->option_text("DIR");
  app.add_option("-f,--format", options.format,
                 "output format index 0..10, as in the window's list (default 0)")
      ->option_text("N")
      ->check(CLI::Range(0, kLastFormat));
  app.add_flag("--hd", options.hd, "take the HD (720p) stream when the page has one");
  app.add_option("--proxy", options.proxy, "HTTP proxy")
      ->option_text("HOST:PORT")
      ->check(CLI::Validator(proxy_address_error, "HOST:PORT"));
  app.add_option("--proxy-user", options.proxy_user,
                 "proxy user name; the password comes from PELMORA_PROXY_PASSWORD")
      ->option_text("USER");
  app.add_option("--stall-timeout", options.stall_timeout,
                 "fail a transfer that moves fewer than 1,024 bytes in this many seconds "
                 "(default 30)")
      ->option_text("SECONDS")
      ->check(CLI::Range(1, kLongestStall));
  app.add_option("--retries", options.retries,
                 "tries after a transient failure, resuming each time (default 5, 0 none)")
      ->option_text("N")
      ->check(CLI::Range(0, kMostRetries));
  app.add_option("--max-parallel", options.max_parallel,
                 "downloads at once; the others wait in turn (default 0: no limit)")
      ->option_text("N")
      ->check(CLI::NonNegativeNumber);
  app.add_option_function<std::string>(
         "--limit-rate",
         [&options](const std::string& rate) { options.limit_rate = *parse_byte_rate(rate); },
         "speed limit of all downloads together in bytes per second, K, M, G for KiB, MiB, "
         "GiB (default 0: no limit)")
      ->option_text("RATE")
      ->check(CLI::Validator(byte_rate_error, "RATE"));
  app.add_flag("-q,--quiet", options.quiet, "no progress output");
  app.add_option("URL", options.urls, "address of a Pelmora video page")->required();

  CliParse result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return result;
  } catch (const CLI::CallForVersion&) {
    std::printf("pelmora-dl %s\n", PELMORA_VERSION);
    return result;
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "pelmora-dl: %s\n", error.what());
    std::fprintf(stderr, "Usage: pelmora-dl [OPTIONS] URL...  (see pelmora-dl --help)\n");
    result.exit_status = kBadUsage;
    return result;
  }
  result.options = options;
  return result;
}

}  // namespace pelmora
