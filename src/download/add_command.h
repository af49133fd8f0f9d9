// The Add command's rules before and after its page grab: a typed page address is
// recognised and checked, and once the grab ended the item is listed with the user's
// choices. The session runs the whole command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "list/item_list.h"
#include "util/message_sink.h"

namespace pelmora {

// The user's choices that an added item takes.
struct AddChoices {
  std::int32_t format = 0;  // output-format index
  std::string saveto;       // save folder
  bool prefer_hd = false;   // download the HD stream when the page has one
  bool autostart = false;   // start the download as soon as the item is listed
};

// The Add command before its grab: the typed text trimmed (the link box shows it
// afterwards), recognised, tested against every other item's current link and for a
// page grabber. A refused link is reported with "No video to download or link
// already in list" and every element it appended is removed again. accepted means
// that the last element waits for its grab.
struct AddRequest {
  std::string link;
  bool accepted = false;
};
AddRequest begin_add(const std::string& typed, ItemList& items, MessageSink& messages);

// The Add command after its grab ended: an element without a title is dropped;
// otherwise its title is cleaned, it takes the choices and the file name that the
// file-name rule gives for the title, and is listed, ready. Returns the new
// row's index, or nothing when it was dropped.
std::optional<std::size_t> finish_add(ItemList& items, const AddChoices& choices);

}  // namespace pelmora
