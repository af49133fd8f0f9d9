// What a response's headers tell before its body: status, lengths, the part of the
// file it carries, its type and the validators that identify its version. Also the
// short text that names an HTTP status for the user.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace pelmora {

// A Content-Range value "bytes first-last/total"; total is -1 for "*", and first and
// last are -1 for the "bytes */total" form of a 416 answer.
struct ContentRange {
  bool valid = false;
  std::int64_t first = -1;
  std::int64_t last = -1;
  std::int64_t total = -1;
};

struct ResponseHead {
  long status = 0;
  std::int64_t content_length = -1;  // -1 when the response states none
  ContentRange content_range;
  std::string content_type;
  // The validators go back to the server in If-Range, so one that holds a control
  // character is dropped (left empty).
  std::string etag;
  std::string last_modified;
  // As sent; a redirect to a location with a control character is refused.
  std::string location;
  std::int64_t retry_after = -1;  // seconds; -1 when the response asks for none

  // Takes in one header line of the response ("Name: value"); other lines are ignored.
  void read_header(std::string_view line, std::time_t now);
  // What identifies this version of the file in an If-Range: the ETag when it is a
  // strong one, else Last-Modified; empty when there is neither.
  std::string validator() const;
  // True when the body is a web page (text/html), whatever its parameters.
  bool is_web_page() const;
};

// A decimal length of digits only; -1 for anything else, also on overflow.
std::int64_t parse_length(std::string_view text);
ContentRange parse_content_range(std::string_view value);
// Seconds to wait from a Retry-After value: delay seconds, or an HTTP date counted
// from now (0 when it has passed); -1 when the value is neither.
std::int64_t parse_retry_after(std::string_view value, std::time_t now);
// "HTTP 403 Forbidden": the status code and its standard name; the code alone when
// it has none. The server's own wording is never shown.
std::string status_text(long status);

}  // namespace pelmora
