// The Add command's rules before and after its page grab: a typed page address is
// recognised and checked, and once the grab ended the item is listed with the user's
// choices. The session runs the whole command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "download/name_template.h"
#include "list/item_list.h"
#include "util/message_sink.h"

namespace pelmora {

// The user's choices that an added item takes.
struct AddChoices {
  std::int32_t format = 0;  // output-format index
  std::string saveto;       // save folder
  bool prefer_hd = false;   // download the HD stream when the page has one
  bool autostart = false;   // start the download as soon as the item is listed
  // Where in the save folder the file goes and under which name.
  NameTemplate name_template{};
};

// The Add command before its grab: the typed text trimmed (the link box shows it
// afterwards), recognised, tested against every other item's current link and for a
// page grabber. A refused link is reported with "No video to download or link
// already in list" and every element it appended is removed again. accepted means
// that the last element waits for its grab.
struct AddRequest {
  std::string link;
  bool accepted = false;
  ItemKey key = 0;  // the element that waits for its grab, when accepted
  // Why it was refused: kAlreadyListed for a link that is listed already, else
  // kNotVideo.
  FailureCause cause = FailureCause::kNone;
};
AddRequest begin_add(const std::string& typed, ItemList& items, MessageSink& messages);

// The name template's fields for a grabbed item with a cleaned title, in the output
// format, with the HD stream or not: each value made safe by the file-name rule.
NameFields name_fields(const TItem& item, std::int32_t format, bool hd);

// How the Add command ended for an element: listed at a row, or dropped and why.
struct FinishedAdd {
  std::optional<std::size_t> index;  // the new row's index; empty when dropped
  FailureCause cause = FailureCause::kNone;
  ReasonText reason;
};

// The Add command after the grab of the element with this key ended: an element
// without a title is dropped, with the cause and reason its grab recorded (a page
// that showed no video when it recorded none); otherwise its title is cleaned, it
// takes the choices, the folder and file name that the name template gives (each
// field made safe by the file-name rule), and is listed, ready.
FinishedAdd finish_add(ItemList& items, ItemKey key, const AddChoices& choices);

}  // namespace pelmora
