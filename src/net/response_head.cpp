/*
 * Parses response header lines into ResponseHead fields and provides the parsers behind them.
 * read_header splits a line at its first colon, trims both sides and dispatches by a
 * case-insensitive name; unknown names and lines without a colon leave the head unchanged. Lengths
 * accept digits only, a Content-Range is kept only when its numbers agree, and Retry-After takes
 * either seconds or a date read by curl_getdate. status_text builds the user-facing status from a
 * fixed table of names.
 */
#include "net/response_head.h"

#include <curl/curl.h>

#include <array>
#include <cctype>
#include <utility>

#include "util/trim_controls.h"

namespace pelmora {
namespace {

// Status codes with their standard reason phrases; status_text scans the table in order, and a
// code not in it, such as 200, gets no name.
constexpr std::array<std::pair<long, std::string_view>, 43> kStatusNames{{
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {421, "Misdirected Request"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
}};

// Compares case-insensitively byte by byte; the cast to unsigned char keeps tolower defined for
// bytes above 127.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Splits "first-last" at its dash into two lengths.
bool parse_span(std::string_view text, std::int64_t& first, std::int64_t& last) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    return false;
  }
  // An empty or non-digit side yields -1 and the span fails. For example "0-499" gives 0 and 499,
  // while "500-100" fails because last < first.
  first = parse_length(text.substr(0, dash));
  last = parse_length(text.substr(dash + 1));
  return first >= 0 && last >= first;
}

}  // namespace

void ResponseHead::read_header(std::string_view line, std::time_t now) {
  // Only the first colon splits, so a value with colons of its own, such as a Location URL, stays
  // whole.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    return;
  }
  const std::string_view name = trim_controls_view(line.substr(0, colon));
  const std::string_view value = trim_controls_view(line.substr(colon + 1));
  if (iequals(name, "Content-Length")) {
    // A later duplicate header overwrites an earlier one, and a value that is not digits becomes
    // -1.
    content_length = parse_length(value);
  } else if (iequals(name, "Content-Range")) {
    content_range = parse_content_range(value);
  } else if (iequals(name, "Content-Type")) {
    content_type = std::string(value);
  } else if (iequals(name, "ETag")) {
    etag = has_control_characters(value) ? std::string() : std::string(value);
  } else if (iequals(name, "Last-Modified")) {
    last_modified = has_control_characters(value) ? std::string() : std::string(value);
  } else if (iequals(name, "Location")) {
    location = std::string(value);
  } else if (iequals(name, "Retry-After")) {
    retry_after = parse_retry_after(value, now);
  }
}

std::string ResponseHead::validator() const {
  // A weak ETag may stand for a different byte sequence, so it cannot vouch that
  // the rest of a file belongs to the part already on disk.
  if (!etag.empty() && etag.rfind("W/", 0) != 0) {
    return etag;
  }
  return last_modified;
}

bool ResponseHead::is_web_page() const {
  // Only the media type before any ';' is compared, so "text/HTML; charset=utf-8" counts as a
  // page.
  const std::string_view type =
      trim_controls_view(std::string_view(content_type).substr(0, content_type.find(';')));
  return iequals(type, "text/html");
}

std::int64_t parse_length(std::string_view text) {
  if (text.empty()) {
    return -1;
  }
  std::int64_t value = 0;
  for (const char c : text) {
    // The check comes before each digit: a value at most (INT64_MAX - 9) / 10 keeps value * 10 + 9
    // within int64_t.
    if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10) {
      return -1;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

ContentRange parse_content_range(std::string_view value) {
  ContentRange range;
  constexpr std::string_view kUnit = "bytes ";
  // Needs more than the unit itself, so "bytes " alone fails; the unit is matched
  // case-insensitively.
  if (value.size() <= kUnit.size() || !iequals(value.substr(0, kUnit.size()), kUnit)) {
    return range;
  }
  value = trim_controls_view(value.substr(kUnit.size()));
  const std::size_t slash = value.find('/');
  if (slash == std::string_view::npos) {
    return range;
  }
  const std::string_view span = value.substr(0, slash);
  const std::string_view total = value.substr(slash + 1);
  if (total == "*") {
    range.total = -1;
  } else if ((range.total = parse_length(total)) < 0) {
    return range;
  }
  if (span == "*") {
    // "bytes */total" names no part; it comes with a 416 and needs the total.
    range.valid = range.total >= 0;
    return range;
  }
  // A last byte at or past a known total lies outside the file: 0-1234/1234 fails, while
  // 0-1233/1234 is valid.
  if (!parse_span(span, range.first, range.last) ||
      (range.total >= 0 && range.last >= range.total)) {
    range.first = range.last = -1;
    return range;
  }
  range.valid = true;
  return range;
}

std::int64_t parse_retry_after(std::string_view value, std::time_t now) {
  // Digits only are a delay in seconds: "120" gives 120 without the date parser.
  if (const std::int64_t seconds = parse_length(value); seconds >= 0) {
    return seconds;
  }
  // Copied because curl_getdate takes a NUL-terminated C string.
  const std::string date(value);
  const std::time_t when = curl_getdate(date.c_str(), nullptr);
  if (when < 0) {
    return -1;
  }
  // A date already past gives 0 rather than a negative wait.
  return when > now ? static_cast<std::int64_t>(when - now) : 0;
}

std::string status_text(long status) {
  std::string text = "HTTP " + std::to_string(status);
  // For example 404 gives "HTTP 404 Not Found", and 200 gives "HTTP 200".
  for (const auto& [code, name] : kStatusNames) {
    if (code == status) {
      text += ' ';
      text += name;
    }
  }
  return text;
}

}  // namespace pelmora
