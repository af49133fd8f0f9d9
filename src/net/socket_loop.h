// Drives one libcurl multi handle through its sockets: it waits for the sockets and
// the timer that libcurl asks for and tells libcurl what happened, and it can hand
// libcurl a socket as readable without waiting, for input that TLS has already taken
// off the socket into its own buffer (which no wait on the socket would show). A
// wake-up from another thread ends the current wait at once.
#pragma once

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include <curl/curl.h>
#include <poll.h>

namespace pelmora {

class SocketLoop {
 public:
  explicit SocketLoop(CURLM* multi);
  ~SocketLoop();
  SocketLoop(const SocketLoop&) = delete;
  SocketLoop& operator=(const SocketLoop&) = delete;

  // Lets libcurl do what is due: with `input_waiting`, every socket libcurl reads is
  // handed to it as readable at once; otherwise waits up to `longest_wait` for the
  // sockets, the timer or a wake-up. False when libcurl failed.
  bool step(bool input_waiting, std::chrono::milliseconds longest_wait);
  // Ends the current or next wait at once. Safe from any thread.
  void wake();
  // False when the loop could not make its wake-up channel.
  bool usable() const { return wake_fd_ >= 0; }

 private:
  using Clock = std::chrono::steady_clock;
  static int on_socket(CURL* easy, curl_socket_t socket, int what, void* user, void* socket_data);
  static int on_timer(CURLM* multi, long timeout_ms, void* user);
  bool act(curl_socket_t socket, int events);

  CURLM* multi_;
  int wake_fd_ = -1;
  // The sockets libcurl watches and what for (CURL_POLL_IN, _OUT, _INOUT).
  std::vector<std::pair<curl_socket_t, int>> sockets_;
  // When libcurl wants to be called for its time-outs; none when empty.
  std::optional<Clock::time_point> timer_;
  // Kept between steps so that a step allocates nothing.
  std::vector<pollfd> watched_;
  std::vector<curl_socket_t> readers_;
};

}  // namespace pelmora
