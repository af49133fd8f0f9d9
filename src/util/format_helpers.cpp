#include "util/format_helpers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <random>
#include <stdexcept>

#include "util/trim_controls.h"

namespace pelmora {
namespace {

std::string two_digits(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return text;
}

// Reads the digits at pos as a whole number. Fails on no digit, and on more digits
// than any valid part of a time can have.
bool scan_number(const std::string& text, std::size_t& pos, std::uint32_t& number) {
  constexpr std::size_t kMaxDigits = 9;
  const std::size_t start = pos;
  std::uint32_t value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (pos - start == kMaxDigits) {
      return false;
    }
    value = value * 10 + static_cast<std::uint32_t>(text[pos] - '0');
    ++pos;
  }
  number = value;
  return pos > start;
}

bool scan_char(const std::string& text, std::size_t& pos, char wanted) {
  if (pos < text.size() && text[pos] == wanted) {
    ++pos;
    return true;
  }
  return false;
}

[[noreturn]] void throw_not_a_time(const std::string& text) {
  throw std::invalid_argument("'" + text + "' is not a valid time");
}

// Pool of each flag of a pattern digit, in the order the pools are joined.
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string pool_of(char pattern) {
  std::string pool;
  if (pattern < '0' || pattern > '9') {
    return pool;
  }
  int d = pattern - '0';
  if (d >= 4) {
    pool += kDigits;
    d -= 4;
  }
  if (d >= 2) {
    pool += kLower;
    d -= 2;
  }
  if (d >= 1) {
    pool += kUpper;
  }
  return pool;
}

// One generator for the whole program, seeded once. Temporary file names come from
// it, so two downloads that start at the same moment must still draw different
// values; the lock keeps its state intact when several threads draw at once.
class Generator {
 public:
  Generator() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    engine_.seed(seed);
  }

  std::string draw(std::string_view expr) {
    std::string result(expr);
    std::lock_guard lock(mutex_);
    for (char& c : result) {
      const std::string pool = pool_of(c);
      // A pattern character that selects no pool is kept as it is.
      if (!pool.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
        c = pool[pick(engine_)];
      }
    }
    return result;
  }

 private:
  std::mutex mutex_;
  std::mt19937_64 engine_;
};

Generator& generator() {
  static Generator instance;
  return instance;
}

}  // namespace

std::string SecToTime(std::int32_t Sec) {
  const std::int32_t h = Sec / 3600;
  const std::int32_t m = Sec / 60 - h * 60;
  const std::int32_t s = Sec - h * 3600 - m * 60;
  return two_digits(h) + ":" + two_digits(m) + ":" + two_digits(s);
}

double TimeToSec(std::string_view tempo, char separator) {
  std::string text(tempo);
  std::replace(text.begin(), text.end(), '.', ',');
  text = trim_controls(text);
  if (text.empty()) {
    return 0;
  }

  // Hours, then optionally ":" minutes, then optionally ":" seconds, then optionally
  // the decimal separator and milliseconds; the fraction is read as a whole number of
  // milliseconds, so ",5" is 5 ms. The fraction needs the separator in force now: the
  // full stops were turned into commas above, so with "." as separator a fraction is
  // not a time.
  std::size_t pos = 0;
  std::uint32_t hours = 0;
  std::uint32_t minutes = 0;
  std::uint32_t seconds = 0;
  std::uint32_t millis = 0;
  if (!scan_number(text, pos, hours)) {
    throw_not_a_time(text);
  }
  if (scan_char(text, pos, ':')) {
    if (!scan_number(text, pos, minutes)) {
      throw_not_a_time(text);
    }
    if (scan_char(text, pos, ':')) {
      if (!scan_number(text, pos, seconds)) {
        throw_not_a_time(text);
      }
      if (scan_char(text, pos, separator) && !scan_number(text, pos, millis)) {
        throw_not_a_time(text);
      }
    }
  }
  if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59 || millis > 999) {
    throw_not_a_time(text);
  }
  return hours * 3600.0 + minutes * 60.0 + seconds + millis / 1000.0;
}

std::string FmtFileSize(std::int64_t size, char separator) {
  char text[48];
  if (size >= 1000000) {
    // Whole hundredths of a megabyte, rounded half up in exact integer arithmetic.
    std::int64_t hundredths = size / 10000;
    if (size % 10000 >= 5000) {
      ++hundredths;
    }
    std::snprintf(text, sizeof text, "%lld%c%02lld Mb", static_cast<long long>(hundredths / 100),
                  separator, static_cast<long long>(hundredths % 100));
  } else if (size < 1024) {
    std::snprintf(text, sizeof text, "%lld b", static_cast<long long>(size));
  } else {
    std::snprintf(text, sizeof text, "%lld Kb", static_cast<long long>((size + 512) / 1024));
  }
  return text;
}

std::string RandomString(std::string_view expr) {
  return generator().draw(expr);
}

}  // namespace pelmora
