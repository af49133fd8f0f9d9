#include "util/decimal_separator.h"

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

}  // namespace

DecimalSeparator::DecimalSeparator() : separator_(user_separator()) {}

}  // namespace pelmora
