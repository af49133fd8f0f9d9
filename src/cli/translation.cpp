/*
 * Binds the program's gettext domain and looks texts up in it, plainly, as core reasons with
 * figures, or through printf patterns.
 */
#include "cli/translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>

#include "sys/file_ops.h"

namespace pelmora {
namespace {

constexpr const char* kTextDomain = "pelmora-dl";

}  // namespace

void start_translation() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const std::string folder = program_folder();
  // Without a known program folder, the build-time locale directory is used; otherwise catalogues
  // are found relative to the binary.
  const std::string catalogues =
      folder.empty() ? PELMORA_LOCALE_DIR : join_path(folder, PELMORA_LOCALE_DIR_FROM_BIN);
  bindtextdomain(kTextDomain, catalogues.c_str());
  textdomain(kTextDomain);
}

const char* _(const char* text) {
  return dgettext(kTextDomain, text);
}

std::string said_reason(const ReasonText& reason) {
  if (reason.empty()) {
    return {};
  }
  return fill_figures(_(reason.pattern().c_str()), reason.figures());
}

std::string format_text(const char* pattern, ...) {
  std::va_list values;
  va_start(values, pattern);
  std::va_list again;
  // The first vsnprintf consumes values just to measure, so the copy serves the second pass; a
  // negative length gives an empty string.
  va_copy(again, values);
  const int length = std::vsnprintf(nullptr, 0, pattern, values);
  va_end(values);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) {
    std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  }
  va_end(again);
  return text;
}

}  // namespace pelmora
