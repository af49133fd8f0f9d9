// Where the core sends the messages that the user must see: the window shows an
// error box with one OK button (and the calling worker waits until it is closed),
// the command line prints a line on stderr, tests record them.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace pelmora {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows one error message; returns once the user has seen it.
  virtual void show_error(const std::string& text) = 0;
  // The same for a worker that the user may give up: once given_up is raised the
  // message is dropped, also while it waits to be shown, and the call returns.
  virtual void show_error_unless(const std::string& text,
                                 const std::shared_ptr<const std::atomic<bool>>& given_up) {
    if (!given_up->load(std::memory_order_acquire)) {
      show_error(text);
    }
  }
};

}  // namespace pelmora
