/*
 * Runs ffprobe on the source with the probed demuxer forced and only the file protocol allowed,
 * asks for each stream's kind, codec, size, sample rate and channels in compact form, and
 * parse_stream_listing turns each output line into a SourceStream.
 */
#include "source_probe.h"

#include <charconv>
#include <chrono>

#include "sys/child_process.h"

namespace transkit {

namespace {

// ffprobe reads only the start of a local file; a hung one must not hang transkit.
constexpr std::chrono::seconds kProbeDeadline{30};

int to_int(std::string_view text) {
  int value = 0;
  // On text without leading digits, such as "N/A", value stays 0; digits followed by other text
  // give the digits' value.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void set_field(SourceStream& stream, std::string_view key, std::string_view value) {
  // Keys other than these six are ignored.
  if (key == "codec_type") {
    stream.type = value;
  } else if (key == "codec_name") {
    stream.codec = value;
  } else if (key == "width") {
    stream.width = to_int(value);
  } else if (key == "height") {
    stream.height = to_int(value);
  } else if (key == "sample_rate") {
    stream.sample_rate = to_int(value);
  } else if (key == "channels") {
    stream.channels = to_int(value);
  }
}

}  // namespace

std::vector<SourceStream> parse_stream_listing(std::string_view listing) {
  std::vector<SourceStream> streams;
  while (!listing.empty()) {
    // min turns npos, on a last line with no newline, into the listing's end.
    const std::size_t line_end = std::min(listing.find('\n'), listing.size());
    std::string_view line = listing.substr(0, line_end);
    listing.remove_prefix(std::min(line_end + 1, listing.size()));
    // Blank lines, such as one after the final newline, give no entry.
    if (line.empty()) {
      continue;
    }
    SourceStream stream;
    while (!line.empty()) {
      const std::size_t field_end = std::min(line.find('|'), line.size());
      const std::string_view field = line.substr(0, field_end);
      line.remove_prefix(std::min(field_end + 1, line.size()));
      // The value starts after the first '='; a field with no '=' is skipped, yet the line still
      // yields an entry even if no key matched.
      const std::size_t equals = field.find('=');
      if (equals != std::string_view::npos) {
        set_field(stream, field.substr(0, equals), field.substr(equals + 1));
      }
    }
    streams.push_back(std::move(stream));
  }
  return streams;
}

std::vector<SourceStream> probe_source(const std::string& ffprobe, const std::string& source,
                                       const std::string& demuxer) {
  pelmora::ChildProcess prober;
  if (!prober.start(
          {ffprobe, "-v", "error", "-protocol_whitelist", "file", "-f", demuxer, "-show_entries",
           "stream=codec_type,codec_name,width,height,sample_rate,channels", "-of", "compact=p=0",
           "-i", source},
          pelmora::ChildProcess::Captured::Output)) {
    return {};
  }
  const auto deadline = std::chrono::steady_clock::now() + kProbeDeadline;
  const std::string listing = prober.read_until(deadline);
  // Killing before wait keeps wait from blocking on an ffprobe still running past the deadline.
  if (std::chrono::steady_clock::now() >= deadline) {
    prober.kill();
  }
  if (!prober.wait().success()) {
    return {};
  }
  return parse_stream_listing(listing);
}

}  // namespace transkit
