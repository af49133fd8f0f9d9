// The contract with the Pelmora site's pages and servers: the marks the grabber
// searches for, the user agent it sends, and the texts of its failure messages.
// The marks are matched exactly and case-sensitively.
#pragma once

#include <array>
#include <string_view>

namespace pelmora::pelmora_markers {

// The title element; the title ends at its first comma or at the closing tag.
constexpr std::string_view kTitleOpen = "<title";
constexpr std::string_view kTagEnd = ">";
constexpr std::string_view kTitleClose = "</title>";
constexpr std::string_view kTitleStop = ",";

// The view counter: the text of the <span> behind the eye icon.
constexpr std::string_view kViewsMark = "pm-icon eye cobalt-dark";
constexpr std::string_view kSpanOpen = "<span>";
constexpr std::string_view kClosingTag = "</";

// The favourites counter: the text content of this element.
constexpr std::string_view kFavouritesMark = "<div class=\"rb-new__info\" data-tooltip=\"";

// The duration in whole seconds inside the embedded video model.
constexpr std::string_view kVideoModel = "\"videoModel\"";
constexpr std::string_view kDuration = "duration\":";
constexpr std::string_view kDurationEnd = ",";

// Stream keys; a value runs from behind its key to the next double quote. The
// standard keys are tried in this order, each over the whole page.
constexpr std::array<std::string_view, 3> kStandardStreamKeys = {"\"480p\":\"", "\"240p\":\"",
                                                                 "\"144p\":\""};
constexpr std::string_view kHdStreamKey = "\"720p\":\"";
constexpr std::string_view kValueEnd = "\"";

// Failure messages: a text, CR LF, and the code word of the failed step.
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kPageFailed = "Error1";
constexpr std::string_view kNoStreamText = "Error getting flv URL";
constexpr std::string_view kNoStream = "Error2";
constexpr std::string_view kLengthFailed = "Error3";

}  // namespace pelmora::pelmora_markers
