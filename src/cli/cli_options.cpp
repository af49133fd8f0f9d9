#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>

#include "cli/config_file.h"
#include "cli/exit_status.h"
#include "cli/help_layout.h"
#include "cli/text_file.h"
#include "cli/translation.h"
#include "sys/file_ops.h"
#include "sys/user_folders.h"
#include "util/byte_rate.h"

namespace pelmora {
namespace {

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
    return _("must be HOST:PORT");
  }
  if (text.find_first_not_of(' ') >= colon) {
    return _("names no host");
  }
  const std::string port = text.substr(colon + 1);
  int number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (port.empty() || error != std::errc() || end != port.data() + port.size() || number < 1 ||
      number > kLastPort) {
    return _("needs a port number from 1 to 65535");
  }
  return {};
}

std::string template_error(const std::string& text) {
  const std::string problem = NameTemplate::problem(text);
  return problem.empty() ? problem : format_text(_("the template %s"), problem.c_str());
}

// The configuration file to read: "" for none. A file that is not a regular file is
// refused before anything is read from it (a FIFO would wait for ever, a device never
// end). The default file is also left out, with a warning, when another user owns it
// or anyone may write it: its options would be someone else's. `given` is true for a
// file named with --config. `error` says why a file is refused.
std::string config_to_read(const std::string& file, bool given, std::string& error) {
  UniqueFd fd;
  const int failure = file.empty() ? 0 : open_text_file(file, Links::kFollow, fd);
  if (!fd) {
    // A missing file is CLI11's to report, or to skip when it is the default.
    if (failure != 0 && failure != ENOENT) {
      error = file + ": " + text_file_error(failure);
    }
    return file;
  }
  struct stat info {};
  if (given || ::fstat(fd.get(), &info) != 0) {
    return file;
  }
  const char* problem = nullptr;
  if (info.st_uid != ::geteuid()) {
    problem = _("another user owns it");
  } else if ((info.st_mode & S_IWOTH) != 0) {
    problem = _("anyone may write it");
  }
  if (problem == nullptr) {
    return file;
  }
  std::fprintf(stderr, "%s\n",
               format_text(_("pelmora-dl: %s is ignored: %s"), file.c_str(), problem).c_str());
  return {};
}

// The options that the command line and the configuration file share.
void add_shared_options(CLI::App& app, CliOptions& options) {
  app.add_option("-a,--batch-file", options.batch_file,
                 // TRANSLATORS: FILE, DIR, N and the other words in capitals stand for
                 // the option's value as --help shows it beside the option; keep them.
                 _("read addresses from FILE, one a line (blank lines and lines starting with # "
                   "are skipped; - reads standard input)"))
      ->option_text("FILE");
  app.add_option("-o,--output", options.output,
                 _("folder to save into (default: the window's stored save folder, else "
                   "Documents)"))
      ->option_text("DIR");
  app.add_option("-O,--output-template", options.output_template,
                 _("path of each file inside the output folder, from {title}, {id}, {quality}, "
                   "{ext} and {date}; / makes sub-folders (default {title}.{ext})"))
      ->option_text("TEMPLATE")
      ->check(CLI::Validator(template_error, "TEMPLATE"));
  app.add_option("--download-archive", options.download_archive,
                 _("skip the videos listed in FILE and add every finished one to it"))
      ->option_text("FILE");
  app.add_option("-f,--format", options.format,
                 _("output format index 0..10, as in the window's list (default 0)"))
      ->option_text("N")
      ->check(CLI::Range(0, kLastFormat));
  app.add_flag("--no-tags", options.no_tags,
               _("write no title, page address and date into converted files"));
  app.add_flag("--hd", options.hd, _("take the HD (720p) stream when the page has one"));
  app.add_flag("--print-json", options.print_json,
               _("print one JSON object a page on standard output and download nothing"));
  app.add_flag("--simulate", options.simulate,
               _("do everything but fetch the streams; print the paths that would be written"));
  app.add_option("--progress", options.progress,
                 _("progress on standard error: bar, plain or json"))
      ->option_text("STYLE")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, ProgressStyle>{{"bar", ProgressStyle::kBar},
                                               {"plain", ProgressStyle::kPlain},
                                               {"json", ProgressStyle::kJson}}));
  app.add_option("--color", options.color, _("use colour: auto, always or never (default auto)"))
      ->option_text("WHEN")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, ColorChoice>{{"auto", ColorChoice::kAuto},
                                             {"always", ColorChoice::kAlways},
                                             {"never", ColorChoice::kNever}}));
  app.add_option("--proxy", options.proxy, _("HTTP proxy"))
      ->option_text("HOST:PORT")
      ->check(CLI::Validator(proxy_address_error, "HOST:PORT"));
  app.add_option("--proxy-user", options.proxy_user,
                 _("proxy user name; the password comes from PELMORA_PROXY_PASSWORD"))
      ->option_text("USER");
  app.add_option("--stall-timeout", options.stall_timeout,
                 _("fail a transfer that moves fewer than 1,024 bytes in this many seconds "
                   "(default 30)"))
      ->option_text("SECONDS")
      ->check(CLI::Range(1, kLongestStall));
  app.add_option("--retries", options.retries,
                 _("tries after a transient failure, resuming each time (default 5, 0 none)"))
      ->option_text("N")
      ->check(CLI::Range(0, kMostRetries));
  app.add_option("--connections", options.connections,
                 _("connections per download; a stream splits over them where the server "
                   "answers ranges (default 4, 1 to 16)"))
      ->option_text("N")
      ->check(CLI::Range(1, NetworkSettings::kMostConnections));
  app.add_option("--max-parallel", options.max_parallel,
                 _("downloads at once; the others wait in turn (default 0: no limit)"))
      ->option_text("N")
      ->check(CLI::NonNegativeNumber);
  app.add_option_function<std::string>(
         "--limit-rate",
         [&options](const std::string& rate) { options.limit_rate = *parse_byte_rate(rate); },
         _("speed limit of all downloads together in bytes per second, K, M, G for KiB, MiB, "
           "GiB (default 0: no limit)"))
      ->option_text("RATE")
      ->check(CLI::Validator(
          [](const std::string& rate) {
            return parse_byte_rate(rate)
                       ? std::string()
                       : std::string(_("must be bytes per second (0 for no limit, at least 1), "
                                       "optionally with K, M or G for KiB, MiB or GiB, at most "
                                       "1 PiB"));
          },
          "RATE"));
  app.add_flag("-q,--quiet", options.quiet, _("no progress output"));
}

// The whole command line: the shared options, the configuration file and the
// addresses.
void describe_cli(CLI::App& app, CliOptions& options) {
  app.option_defaults()->group(_("Options"));
  app.set_help_flag("-h,--help", _("Print this help message and exit"));
  app.set_version_flag("--version", std::string("pelmora-dl ") + PELMORA_VERSION,
                       _("Display program version information and exit"));
  add_shared_options(app, options);
  CLI::Option* config =
      app.set_config("--config", default_config_file(),
                     _("read long options from FILE as NAME = VALUE lines (default "
                       "$XDG_CONFIG_HOME/pelmora-dl/config, when it exists)"))
          ->option_text("FILE");
  config->transform(CLI::Validator(
      [config](std::string& file) {
        std::string error;
        file = config_to_read(file, config->count() > 0, error);
        return error;
      },
      "FILE"));
  app.config_formatter(std::make_shared<CheckedConfig>(config, add_shared_options));
  // Raised while the command line is read, before the file is, so the default file is
  // left out; a file named with --config is still read.
  app.add_flag_callback(
         "--ignore-config", [config] { config->default_str(""); },
         _("read no configuration file but one that --config names"))
      ->trigger_on_parse();
  app.add_option("URL", options.urls, _("address of a Pelmora video page"))->configurable(false);
}

}  // namespace

std::string default_config_file() {
  return join_path(join_path(config_folder(), "pelmora-dl"), "config");
}

CliParse parse_cli(int argc, const char* const* argv) {
  CliOptions options;
  CLI::App app(_("Downloads Pelmora videos from their page addresses."), "pelmora-dl");
  app.formatter(std::make_shared<HelpLayout>(help_width()));
  describe_cli(app, options);

  CliParse result;
  try {
    app.parse(argc, argv);
    if (options.urls.empty() && options.batch_file.empty()) {
      throw CLI::RequiredError(_("URL or --batch-file is required"), CLI::ExitCodes::RequiredError);
    }
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return result;
  } catch (const CLI::CallForVersion&) {
    std::printf("pelmora-dl %s\n", PELMORA_VERSION);
    return result;
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "%s\n%s\n", format_text(_("pelmora-dl: %s"), error.what()).c_str(),
                 _("Usage: pelmora-dl [OPTIONS] URL...  (see pelmora-dl --help)"));
    result.exit_status = kExitUsage;
    return result;
  }
  result.options = options;
  return result;
}

std::vector<std::string> cli_option_names() {
  CliOptions options;
  CLI::App app("", "pelmora-dl");
  describe_cli(app, options);
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_snames()) {
      names.push_back("-" + name);
    }
    for (const std::string& name : option->get_lnames()) {
      names.push_back("--" + name);
    }
  }
  return names;
}

}  // namespace pelmora
