#include "net/socket_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace pelmora {

SocketLoop::SocketLoop(CURLM* multi) : multi_(multi) {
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
  if (timeout_ms < 0) {
    loop.timer_.reset();
  } else {
    loop.timer_ = Clock::now() + std::chrono::milliseconds(timeout_ms);
  }
  return 0;
}

bool SocketLoop::act(curl_socket_t socket, int events) {
  int running = 0;
  return curl_multi_socket_action(multi_, socket, events, &running) == CURLM_OK;
}

bool SocketLoop::step(bool input_waiting, std::chrono::milliseconds longest_wait) {
  if (timer_ && *timer_ <= Clock::now()) {
    timer_.reset();
    return act(CURL_SOCKET_TIMEOUT, 0);
  }
  if (input_waiting) {
    const auto readers = sockets_;
    for (const auto& [socket, what] : readers) {
      if ((what & CURL_POLL_IN) != 0 && !act(socket, CURL_CSELECT_IN)) {
        return false;
      }
    }
    return true;
  }

  std::vector<pollfd> watched;
  watched.reserve(sockets_.size() + 1);
  for (const auto& [socket, what] : sockets_) {
    short events = 0;
    events |= (what & CURL_POLL_IN) != 0 ? POLLIN : 0;
    events |= (what & CURL_POLL_OUT) != 0 ? POLLOUT : 0;
    watched.push_back({socket, events, 0});
  }
  watched.push_back({wake_fd_, POLLIN, 0});
  auto wait = longest_wait;
  if (timer_) {
    const auto until_timer = std::chrono::ceil<std::chrono::milliseconds>(*timer_ - Clock::now());
    wait = std::clamp(until_timer, std::chrono::milliseconds(0), wait);
  }
  if (::poll(watched.data(), watched.size(), static_cast<int>(wait.count())) < 0) {
    return true;  // interrupted: the caller steps again
  }
  for (std::size_t i = 0; i + 1 < watched.size(); ++i) {
    const short seen = watched[i].revents;
    int events = 0;
    events |= (seen & (POLLIN | POLLHUP)) != 0 ? CURL_CSELECT_IN : 0;
    events |= (seen & POLLOUT) != 0 ? CURL_CSELECT_OUT : 0;
    events |= (seen & (POLLERR | POLLNVAL)) != 0 ? CURL_CSELECT_ERR : 0;
    if (events != 0 && !act(watched[i].fd, events)) {
      return false;
    }
  }
  if (timer_ && *timer_ <= Clock::now()) {
    timer_.reset();
    return act(CURL_SOCKET_TIMEOUT, 0);
  }
  return true;
}

void SocketLoop::wake() {
  const std::uint64_t one = 1;
  if (wake_fd_ >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
  }
}

}  // namespace pelmora
