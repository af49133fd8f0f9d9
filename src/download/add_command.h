// The Add command that both front ends run: a typed page address becomes a listed
// item, started at once with autostart. Each front end waits for the page grab its
// own way through a hook (the window pumps its events behind a wait dialog, the
// command line polls and redraws).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "download/list_commands.h"
#include "grab/grab_control.h"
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

// What a front end does in the Add command.
class AddFrontEnd {
 public:
  virtual ~AddFrontEnd() = default;
  // Returns once the grab's grab_done is up: the grab ended, or the front end gave
  // it up with stop().
  virtual void wait_for_grab(const std::shared_ptr<GrabControl>& grab) = 0;
  // The choices the new item takes, read once the grab has ended.
  virtual AddChoices choices() = 0;
  // Element `index` got its row, before any autostart.
  virtual void row_added(std::size_t index) = 0;
};

struct AddResult {
  bool accepted = false;             // the link went on to a grab
  std::optional<std::size_t> index;  // the new row; empty when refused or dropped
  std::uint32_t run_id = 0;          // the autostarted download; 0 when none
};

// The whole Add command for the typed text: begin_add, the grab with the front end's
// wait, finish_add, and Start on the new row when the choices ask for autostart. The
// grab uses the network settings that the commands hold.
AddResult run_add(const std::string& typed, const std::shared_ptr<ItemList>& items,
                  const std::shared_ptr<MessageSink>& messages, ListCommands& commands,
                  AddFrontEnd& front_end);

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
// otherwise its title is cleaned, it takes the choices, status 1 and the file name
// that the file-name rule gives for the title, and gets its row. Returns the new
// row's index, or nothing when it was dropped.
std::optional<std::size_t> finish_add(ItemList& items, const AddChoices& choices);

}  // namespace pelmora
