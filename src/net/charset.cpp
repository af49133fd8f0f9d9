/*
 * Finds the charset parameter of a Content-Type value and converts a body from that charset to
 * UTF-8 with iconv. The body passes through unchanged when no conversion is needed or possible.
 * declared_charset lower-cases the whole value first, so charset names are compared and handed to
 * iconv in lower case.
 */
#include "net/charset.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <memory>

namespace pelmora {
namespace {

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // The cast to unsigned char keeps bytes above 127 out of the negative values that tolower does
    // not accept.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return result;
}

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string declared_charset(std::string_view content_type) {
  const std::string lowered = lower(content_type);
  std::size_t at = 0;
  while ((at = lowered.find("charset", at)) != std::string::npos) {
    std::size_t pos = at + 7;
    // Only a parameter name counts: it follows ';' (or starts the value) and is
    // followed by '='.
    std::size_t before = at;
    while (before > 0 && (lowered[before - 1] == ' ' || lowered[before - 1] == '\t')) {
      --before;
    }
    while (pos < lowered.size() && (lowered[pos] == ' ' || lowered[pos] == '\t')) {
      ++pos;
    }
    // In text/html; charset = koi8-r, the match is preceded only by blanks and ';' and followed by
    // '=', so the value is koi8-r. In x-charset=a, the match is preceded by '-' and is skipped.
    if ((before == 0 || lowered[before - 1] == ';') && pos < lowered.size() &&
        lowered[pos] == '=') {
      ++pos;
      while (pos < lowered.size() && (lowered[pos] == ' ' || lowered[pos] == '\t')) {
        ++pos;
      }
      std::string value;
      if (pos < lowered.size() && lowered[pos] == '"') {
        // A quote that never closes takes the rest of the value.
        const std::size_t close = lowered.find('"', pos + 1);
        value = lowered.substr(pos + 1,
                               close == std::string::npos ? std::string::npos : close - pos - 1);
      } else {
        const std::size_t end = lowered.find_first_of("; \t", pos);
        value = lowered.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      }
      return value;
    }
    at += 7;
  }
  return {};
}

std::string to_utf8(std::string_view body, std::string_view content_type) {
  const std::string charset = declared_charset(content_type);
  if (charset.empty() || charset == "utf-8" || charset == "utf8") {
    return std::string(body);
  }
  const iconv_t opened = iconv_open("UTF-8", charset.c_str());
  // iconv_open fails with (iconv_t)-1, a pointer made from -1 that is only compared here.
  if (opened == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return std::string(body);
  }
  const std::unique_ptr<void, IconvCloser> cd(opened);

  std::string result;
  result.reserve(body.size() + body.size() / 2);
  // iconv takes a non-const input pointer but only reads through it.
  char* in = const_cast<char*>(body.data());
  std::size_t in_left = body.size();
  char chunk[4096];
  while (in_left > 0) {
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t done = iconv(opened, &in, &in_left, &out, &out_left);
    // errno is saved first because the append below could overwrite it.
    const int error = errno;
    // Output converted before an error is kept. E2BIG only means the chunk is full, so the loop
    // calls again with a fresh chunk.
    result.append(chunk, sizeof chunk - out_left);
    if (done != static_cast<std::size_t>(-1)) {
      break;
    }
    if (error == EILSEQ || error == EINVAL) {
      // An invalid or cut-off sequence: mark it and go on after its first byte.
      result.append(kReplacement);
      ++in;
      --in_left;
    } else if (error != E2BIG) {
      // Any other error stops the conversion and returns what was converted so far.
      break;
    }
  }
  return result;
}

}  // namespace pelmora
