// The Add command that both front ends run: a typed page address becomes a listed
// item. It is split around the page grab, so each front end waits for the grab its
// own way (the window pumps its events behind a wait dialog, the command line polls).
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
// otherwise its title is cleaned, it takes the choices, status 1 and its file name,
// and gets its row. Returns the new row's index, or nothing when it was dropped.
std::optional<std::size_t> finish_add(ItemList& items, const AddChoices& choices);

}  // namespace pelmora
