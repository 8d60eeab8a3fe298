#pragma once

// --ping HOST[:COUNT[:SIZE]]: the first station pings HOST through the driver, one echo request
// a second, and prints each reply and a summary as ping does.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "net/ipv4.h"

namespace hvw::hvwsim {

struct PingSpec {
    net::Ipv4Address host{};
    unsigned count = 4;
    std::size_t size = 32;  // data bytes in each request
    friend bool operator==(const PingSpec&, const PingSpec&) = default;
};

// A dotted IPv4 address ("192.168.1.1"); nullopt for anything else.
std::optional<net::Ipv4Address> ParseIp(std::string_view text);

// Nullopt for text that is not a dotted address with an optional count (1-1000) and size (0-1472).
std::optional<PingSpec> ParsePingSpec(const std::string& text);

// The station's address on the default network.
inline constexpr net::Ipv4Address kStationIp{192, 168, 1, 2};
// How long after the last request a reply still counts.
inline constexpr std::uint64_t kPingTimeoutMicroseconds = 1'000'000;

class PingSession {
  public:
    // Schedules the requests from now on, one a second; prints replies as they come.
    PingSession(machine::Machine& machine, const PingSpec& wanted, net::HardwareAddress station,
                std::ostream& out);
    ~PingSession();
    PingSession(const PingSession&) = delete;
    PingSession& operator=(const PingSession&) = delete;

    // Virtual time the requests and the last one's timeout take.
    std::uint64_t Duration() const;
    void PrintSummary() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace hvw::hvwsim
