// Why something did not finish, kept so that each front end can word it in the user's
// language: an English pattern with %1, %2, ... and its figures, already written out
// (sizes, seconds, names). The front ends look the pattern up in their catalogues and
// put the figures in; the core, the kept list and the scripts' JSON use the English.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Marks a text of the core that the front ends translate. It stands for the text
// itself; the window's catalogue tool reads the mark as QT_TRANSLATE_NOOP and
// pelmora-dl's as a gettext keyword, so both catalogues take the texts from here.
#define PELMORA_TEXT(context, text) text

namespace pelmora {

// The context under which the window's catalogue keeps the core's texts.
inline constexpr const char* kReasonContext = "pelmora::Reasons";

class ReasonText {
 public:
  ReasonText() = default;
  // A text that stands for itself: a marked text without figures, or words from
  // elsewhere (the system's, libcurl's, a stored list's), which no catalogue knows
  // and which are shown as they are.
  ReasonText(std::string text) : pattern_(std::move(text)) {}
  ReasonText(std::string_view text) : pattern_(text) {}
  ReasonText(const char* text) : pattern_(text) {}
  ReasonText(std::string_view pattern, std::vector<std::string> figures)
      : pattern_(pattern), figures_(std::move(figures)) {}

  const std::string& pattern() const { return pattern_; }
  const std::vector<std::string>& figures() const { return figures_; }
  // The English words: the pattern with its figures put in.
  std::string english() const;
  bool empty() const { return pattern_.empty(); }
  void clear() { *this = {}; }

  // Two reasons are the same when they say the same in English, however they were
  // put together: a stored reason equals the one that was saved.
  friend bool operator==(const ReasonText& left, const ReasonText& right) {
    return left.english() == right.english();
  }

 private:
  std::string pattern_;
  std::vector<std::string> figures_;
};

// Writes the English words (for test output and logs).
std::ostream& operator<<(std::ostream& out, const ReasonText& reason);

// The pattern with %1 ... %9 replaced by the figures, in one pass: a figure that itself
// holds "%2" stays as it is. A marker without a figure stays too.
std::string fill_figures(std::string_view pattern, const std::vector<std::string>& figures);

}  // namespace pelmora
