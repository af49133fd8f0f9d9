// Waiting in a window test: the event loop runs while the test waits, so queued
// signals and timers of the window fire as they would for a user.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace pelmora::testing {

// Processes events until the condition holds or the time (twenty seconds unless
// given) has passed.
template <typename Condition>
bool process_until(Condition condition, int timeout_ms = 20000) {
  QDeadlineTimer deadline(timeout_ms);
  while (!condition() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return condition();
}

}  // namespace pelmora::testing
