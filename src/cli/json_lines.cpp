/*
 * Builds the JSON lines of --print-json and --progress=json: each function fills an ordered
 * nlohmann object, so keys keep the order written, and hands it to line_of, which dumps it on one
 * line with invalid UTF-8 replaced, then escapes the C1 controls and U+2028/U+2029 that the dump
 * leaves as raw UTF-8. Text the page shows, such as counts and durations, is parsed into numbers,
 * or null when it does not parse.
 */
#include "cli/json_lines.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

#include "list/video_id.h"

namespace pelmora {
namespace {

using Json = nlohmann::ordered_json;

// The line with the characters that a terminal or a JavaScript reader takes for more
// than text escaped: U+0080 to U+009F (the 8-bit CSI, OSC and ST among them) and the
// line and paragraph separators U+2028 and U+2029. The line is valid UTF-8 and these
// byte pairs and triples stand for nothing else in it.
std::string with_escaped_separators(const std::string& line) {
  std::string escaped;
  escaped.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // byte() yields 0 past the line's end, so a lead byte at the end is copied as it is instead of
    // being read beyond the string.
    const auto byte = [&line](std::size_t at) {
      return at < line.size() ? static_cast<unsigned char>(line[at]) : 0;
    };
    if (byte(i) == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) {
      constexpr char kHex[] = "0123456789abcdef";
      escaped += "\\u00";
      escaped += kHex[byte(i + 1) >> 4];
      escaped += kHex[byte(i + 1) & 0xF];
      i += 1;
    } else if (byte(i) == 0xE2 && byte(i + 1) == 0x80 &&
               (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) {
      escaped += byte(i + 2) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      escaped += line[i];
    }
  }
  return escaped;
}

std::string line_of(const Json& object) {
  // Invalid UTF-8 from the site becomes U+FFFD instead of failing the line.
  return with_escaped_separators(object.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A count as the page shows it ("1,234", " 73 "): its digits, when nothing else but
// blanks and group separators stands between them.
Json count_of(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c != ',' && c != '.' && c != ' ' && c != '\'') {
      return nullptr;
    }
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Text of only separators leaves no digits, and more digits than int64 holds makes from_chars
  // fail; both give null. "1,234" gives 1234, while "1.2k" already stopped at the 'k'.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return nullptr;
  }
  return value;
}

// The seconds of a "hh:mm:ss" duration.
Json seconds_of(const std::string& length) {
  std::int64_t seconds = 0;
  std::size_t from = 0;
  // Exactly three fields: the first two end at a colon, the last at the string's end. "01:02:03"
  // gives (1*60+2)*60+3 = 3723; "2:03" lacks a second colon and gives null, as does an empty field
  // or a non-digit left in one.
  for (int field = 0; field < 3; ++field) {
    const std::size_t colon = field < 2 ? length.find(':', from) : length.size();
    if (colon == std::string::npos) {
      return nullptr;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(length.data() + from, length.data() + colon, value);
    if (colon == from || error != std::errc() || end != length.data() + colon) {
      return nullptr;
    }
    seconds = seconds * 60 + value;
    from = colon + 1;
  }
  return seconds;
}

Json size_of(const std::string& url, std::int64_t size) {
  // A size counts only beside its stream URL; a negative size means unknown, and both cases give
  // null.
  return url.empty() || size < 0 ? Json(nullptr) : Json(size);
}

Json text_or_null(const std::string& text) {
  return text.empty() ? Json(nullptr) : Json(text);
}

template <typename T>
Json optional_number(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Grabbing, ready and queued all report as waiting; kStopped and any value outside the enum give
// "stopped".
const char* state_name(ItemState state) {
  switch (state) {
    case ItemState::kGrabbing:
    case ItemState::kReady:
    case ItemState::kQueued:
      return "waiting";
    case ItemState::kDownloading:
      return "downloading";
    case ItemState::kConverting:
      return "converting";
    case ItemState::kFinished:
      return "finished";
    case ItemState::kFailed:
      return "failed";
    case ItemState::kStopped:
      break;
  }
  return "stopped";
}

}  // namespace

std::string page_json(const ItemView& view, const std::string& filename, const std::string& path) {
  const TItem& item = view.item;
  Json object;
  object["url"] = item.link;
  object["id"] = std::string(video_id(item.link));
  object["title"] = item.title;
  object["duration"] = seconds_of(item.Length);
  object["views"] = count_of(item.views);
  object["favourites"] = count_of(item.favorited);
  object["stream_url"] = item.url;
  // stream_url stays a string even when empty, while hd_stream_url becomes null; each size is null
  // without its URL.
  object["stream_size"] = size_of(item.url, item.size);
  object["hd_stream_url"] = text_or_null(item.url_hq);
  object["hd_stream_size"] = size_of(item.url_hq, item.size_hq);
  object["filename"] = filename;
  object["path"] = path;
  return line_of(object);
}

std::string added_json(std::size_t index, const ItemView& view) {
  return line_of(
      {{"event", "added"}, {"index", index}, {"url", view.item.link}, {"title", view.item.title}});
}

std::string progress_json(std::size_t index, const ItemView& view) {
  // A negative received count shows as 0 and a total of 0 or less as null, so readers never see
  // negative bytes.
  const std::int64_t total = view.length();
  return line_of({{"event", "progress"},
                  {"index", index},
                  {"state", state_name(view.item.state)},
                  {"bytes", std::max<std::int64_t>(view.progress.received, 0)},
                  {"total", total > 0 ? Json(total) : Json(nullptr)},
                  {"speed", optional_number(view.progress.speed)},
                  {"seconds_left", optional_number(view.progress.seconds_left)},
                  {"connections", view.progress.connections}});
}

std::string ended_json(const EndReport& report) {
  // cause_name gives an empty name for kNone, which text_or_null turns into null, so an address
  // without a failure has "cause":null.
  return line_of({{"event", "ended"},
                  {"index", report.index},
                  {"url", report.url},
                  {"state", report.state},
                  {"cause", text_or_null(cause_name(report.cause))},
                  {"reason", text_or_null(report.reason)},
                  {"path", text_or_null(report.path)}});
}

std::string message_json(const std::string& text) {
  return line_of({{"event", "message"}, {"text", text}});
}

// These names are part of the JSON output; kUnexpected and values outside the enum give
// "unexpected".
std::string cause_name(FailureCause cause) {
  switch (cause) {
    case FailureCause::kNone:
      return {};
    case FailureCause::kDisk:
      return "disk";
    case FailureCause::kNetwork:
      return "network";
    case FailureCause::kServer:
      return "server";
    case FailureCause::kNotVideo:
      return "not-video";
    case FailureCause::kConversion:
      return "conversion";
    case FailureCause::kAlreadyListed:
      return "already-listed";
    case FailureCause::kUnexpected:
      break;
  }
  return "unexpected";
}

}  // namespace pelmora
