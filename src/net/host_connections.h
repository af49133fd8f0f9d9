// How many connections the downloads of a session hold to each host, so that all of
// them together keep to kMostPerHost. A download's first connection is always granted,
// so every running download keeps at least one; its further connections are granted
// only while the host's count stays within the cap. A grant is a ticket that gives its
// connection back when it goes. Safe from any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace pelmora {

class HostConnections {
 public:
  static constexpr int kMostPerHost = 16;

  class Ticket {
   public:
    Ticket() = default;
    ~Ticket() { release(); }
    Ticket(Ticket&& other) noexcept;
    Ticket& operator=(Ticket&& other) noexcept;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    explicit operator bool() const { return owner_ != nullptr; }

   private:
    friend class HostConnections;
    Ticket(HostConnections* owner, std::string host) : owner_(owner), host_(std::move(host)) {}
    void release();

    HostConnections* owner_ = nullptr;
    std::string host_;
  };

  HostConnections() = default;
  HostConnections(const HostConnections&) = delete;
  HostConnections& operator=(const HostConnections&) = delete;

  // The first connection of a download to the host of the address: always granted.
  Ticket first(const std::string& url);
  // A further connection: an empty ticket when the host's count is at the cap.
  Ticket more(const std::string& url);
  // The connections held to the host of the address now.
  int held(const std::string& url) const;

 private:
  void give_back(const std::string& host);

  mutable std::mutex mutex_;
  std::map<std::string, int> held_;
};

// The host of an address in lower case ("example.com"), or the address itself when
// it does not parse.
std::string host_of(const std::string& url);

}  // namespace pelmora
