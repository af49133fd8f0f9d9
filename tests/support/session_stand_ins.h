// Stand-ins for what a front end hands the session in tests: a message sink that fails
// the test on any message, and an Add front end that waits for the grab and lists the
// item without autostart.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "session/add_front_end.h"
#include "session/page_grab.h"
#include "util/message_sink.h"

namespace pelmora::testing {

class NoMessages : public MessageSink {
 public:
  void show_error(const std::string& text) override { ADD_FAILURE() << "message: " << text; }
};

class QuietFrontEnd : public AddFrontEnd {
 public:
  explicit QuietFrontEnd(std::string folder) : folder_(std::move(folder)) {}
  void wait_for_grab(const PageGrab& grab) override {
    EXPECT_TRUE(grab.wait_ended(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
  }
  AddChoices choices() override { return AddChoices{0, folder_, false, false}; }
  void row_added(ItemKey) override {}

 private:
  std::string folder_;
};

}  // namespace pelmora::testing
