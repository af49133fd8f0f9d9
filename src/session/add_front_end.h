// What a front end does in the Add command: it waits for the page grab its own way
// (the window pumps its events behind a wait dialog, the command line polls and
// redraws), gives the user's choices for the new item, and learns of its row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "download/add_command.h"
#include "list/item.h"
#include "session/page_grab.h"

namespace pelmora {

class AddFrontEnd {
 public:
  virtual ~AddFrontEnd() = default;
  // Returns once the grab is done: it ended, or the front end gave it up with stop().
  virtual void wait_for_grab(const PageGrab& grab) = 0;
  // The choices the new item takes, read once the grab has ended.
  virtual AddChoices choices() = 0;
  // The item got its row, before any autostart.
  virtual void row_added(ItemKey key) = 0;
};

struct AddResult {
  bool accepted = false;     // the link went on to a grab
  ItemKey key = 0;           // the new row; 0 when refused or dropped
  std::uint32_t run_id = 0;  // the autostarted download; 0 when none
  // Why no row came of it: the link was refused (kNotVideo, kAlreadyListed), or its
  // grab failed or was given up (with the reason); kNone when listed.
  FailureCause cause = FailureCause::kNone;
  ReasonText reason;
};

// A page grab that the Add command started without waiting for it.
struct StartedGrab {
  bool accepted = false;                     // false: the link was refused
  FailureCause cause = FailureCause::kNone;  // why it was refused
  ItemKey key = 0;                           // the element being grabbed
  std::optional<PageGrab> grab;              // while accepted
};

}  // namespace pelmora
