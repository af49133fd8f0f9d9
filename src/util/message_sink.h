// Where the core sends the messages that the user must see: the window shows an
// error box with one OK button (and the calling worker waits until it is closed),
// the command line prints a line on stderr, tests record them.
#pragma once

#include <string>

namespace pelmora {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows one error message; returns once the user has seen it.
  virtual void show_error(const std::string& text) = 0;
};

}  // namespace pelmora
