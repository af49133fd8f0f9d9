/*
 * Runs a libcurl multi handle in the socket-action style. The callbacks record which sockets
 * libcurl wants watched and when its timer is due, and step turns that record into one poll, then
 * reports each socket's readiness back through curl_multi_socket_action. An eventfd sits last in
 * every poll so that wake can end a wait from another thread. The constructor registers both
 * callbacks with this object as their data, and the destructor removes them again.
 */
#include "net/socket_loop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace pelmora {

SocketLoop::SocketLoop(CURLM* multi) : multi_(multi) {
  // Nonblocking, so that signalling and draining never block; on failure wake_fd_ stays negative
  // and usable() reports it.
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &SocketLoop::on_socket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &SocketLoop::on_timer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

SocketLoop::~SocketLoop() {
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, nullptr);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, nullptr);
  if (wake_fd_ >= 0) {
    ::close(wake_fd_);
  }
}

int SocketLoop::on_socket(CURL*, curl_socket_t socket, int what, void* user, void*) {
  auto& loop = *static_cast<SocketLoop*>(user);
  auto& sockets = loop.sockets_;
  const auto known = std::find_if(sockets.begin(), sockets.end(),
                                  [socket](const auto& entry) { return entry.first == socket; });
  // REMOVE drops the entry; any other value replaces the socket's interest or adds a new entry.
  if (what == CURL_POLL_REMOVE) {
    if (known != sockets.end()) {
      sockets.erase(known);
    }
  } else if (known != sockets.end()) {
    known->second = what;
  } else {
    sockets.emplace_back(socket, what);
  }
  return 0;
}

int SocketLoop::on_timer(CURLM*, long timeout_ms, void* user) {
  auto& loop = *static_cast<SocketLoop*>(user);
  // A negative timeout means no timer; 0 makes the timer due at once, so the next step serves it.
  if (timeout_ms < 0) {
    loop.timer_.reset();
  } else {
    loop.timer_ = Clock::now() + std::chrono::milliseconds(timeout_ms);
  }
  return 0;
}

bool SocketLoop::act(curl_socket_t socket, int events) {
  int running = 0;
  // The running count goes unused; only the call's own result matters.
  return curl_multi_socket_action(multi_, socket, events, &running) == CURLM_OK;
}

bool SocketLoop::step(bool input_waiting, std::chrono::milliseconds longest_wait) {
  // A due timer is served first and alone, before any wait.
  if (timer_ && *timer_ <= Clock::now()) {
    timer_.reset();
    return act(CURL_SOCKET_TIMEOUT, 0);
  }
  if (input_waiting) {
    // Acting may change the sockets libcurl watches.
    readers_.clear();
    for (const auto& [socket, what] : sockets_) {
      if ((what & CURL_POLL_IN) != 0) {
        readers_.push_back(socket);
      }
    }
    for (const curl_socket_t socket : readers_) {
      if (!act(socket, CURL_CSELECT_IN)) {
        return false;
      }
    }
    return true;
  }

  watched_.clear();
  for (const auto& [socket, what] : sockets_) {
    short events = 0;
    events |= (what & CURL_POLL_IN) != 0 ? POLLIN : 0;
    events |= (what & CURL_POLL_OUT) != 0 ? POLLOUT : 0;
    watched_.push_back({socket, events, 0});
  }
  // Last in the array, so after poll its entry is watched_.back() and the socket loop below stops
  // one short of it.
  watched_.push_back({wake_fd_, POLLIN, 0});
  auto wait = longest_wait;
  if (timer_) {
    const auto until_timer = std::chrono::ceil<std::chrono::milliseconds>(*timer_ - Clock::now());
    // Rounded up so that the wait never ends before the timer: 0.3 ms left waits 1 ms, and a timer
    // already past waits 0.
    wait = std::clamp(until_timer, std::chrono::milliseconds(0), wait);
  }
  if (::poll(watched_.data(), watched_.size(), static_cast<int>(wait.count())) < 0) {
    return true;  // interrupted: the caller steps again
  }
  if ((watched_.back().revents & POLLIN) != 0) {
    // Taken, so that the wake-up ends only this wait: the loop may serve another
    // transfer afterwards.
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wake_fd_, &count, sizeof count);
  }
  for (std::size_t i = 0; i + 1 < watched_.size(); ++i) {
    const short seen = watched_[i].revents;
    int events = 0;
    // A hang-up counts as readable, so libcurl reads the end of the stream and sees it closed.
    events |= (seen & (POLLIN | POLLHUP)) != 0 ? CURL_CSELECT_IN : 0;
    events |= (seen & POLLOUT) != 0 ? CURL_CSELECT_OUT : 0;
    events |= (seen & (POLLERR | POLLNVAL)) != 0 ? CURL_CSELECT_ERR : 0;
    if (events != 0 && !act(watched_[i].fd, events)) {
      return false;
    }
  }
  // The wait may have run up to the timer's time, so the timer is checked again before returning.
  if (timer_ && *timer_ <= Clock::now()) {
    timer_.reset();
    return act(CURL_SOCKET_TIMEOUT, 0);
  }
  return true;
}

void SocketLoop::wake() {
  const std::uint64_t one = 1;
  if (wake_fd_ >= 0) {
    // Adds one to the counter; several wakes before a wait end only that one wait, since one read
    // empties the counter.
    [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
  }
}

}  // namespace pelmora
