// A page grab under way, as a front end sees it while the Add command waits for it:
// whether it is done, a way to give it up, and a wait for its worker's end.
#pragma once

#include <chrono>
#include <memory>

namespace pelmora {

class GrabControl;

class PageGrab {
 public:
  explicit PageGrab(std::shared_ptr<GrabControl> control) : control_(std::move(control)) {}

  // True once the grab has ended (grab_done) or was given up.
  bool done() const;
  // Gives the grab up: its request is aborted and it changes nothing more.
  void stop() const;
  // Waits until the grab's worker has ended or the deadline passed; true when it ended.
  bool wait_ended(std::chrono::steady_clock::time_point deadline) const;

 private:
  std::shared_ptr<GrabControl> control_;
};

}  // namespace pelmora
