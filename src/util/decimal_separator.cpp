#include "util/decimal_separator.h"

#include <atomic>
#include <locale>
#include <stdexcept>

namespace pelmora {
namespace {

// Reads the user's separator from the environment's locale without changing the C
// library's global locale, which a library must leave to the program.
char user_separator() {
  try {
    const std::locale user("");
    return std::use_facet<std::numpunct<char>>(user).decimal_point();
  } catch (const std::runtime_error&) {
    return '.';
  }
}

std::atomic<char>& setting() {
  static std::atomic<char> separator{user_separator()};
  return separator;
}

}  // namespace

char decimal_separator() {
  return setting().load(std::memory_order_relaxed);
}

void use_decimal_point() {
  set_decimal_separator('.');
}

void set_decimal_separator(char separator) {
  setting().store(separator, std::memory_order_relaxed);
}

}  // namespace pelmora
