// One IPv4 host on an Ethernet link, as a protocol stack above an adapter would be: it keeps an
// ARP cache, answers ARP and echo requests for its address and sends pings, resolving the
// destination first. Frames go out and come in as whole Ethernet II bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "net/icmp_echo.h"
#include "net/ipv4.h"

namespace hvw::net {

class Ipv4Endpoint {
  public:
    using FrameSender = std::function<void(std::vector<std::uint8_t> frame)>;

    Ipv4Endpoint(HardwareAddress hardware, Ipv4Address ip, FrameSender send);

    // A frame from the link; answers go out through the sender at once, from inside the call.
    void Receive(std::span<const std::uint8_t> frame);
    // An echo request with `size` bytes of data; held until ARP resolves the destination.
    void Ping(Ipv4Address to, std::uint16_t identifier, std::uint16_t sequence, std::size_t size);

    const std::map<Ipv4Address, HardwareAddress>& ArpCache() const { return arp_cache_; }
    const std::vector<IcmpEcho>& EchoReplies() const { return echo_replies_; }
    Ipv4Address Address() const { return ip_; }

  private:
    void OnArp(std::span<const std::uint8_t> body);
    void OnIpv4(const HardwareAddress& from, std::span<const std::uint8_t> body);
    void SendEthernet(const HardwareAddress& to, std::uint16_t type,
                      const std::vector<std::uint8_t>& payload);
    void SendHeld(Ipv4Address resolved);

    HardwareAddress hardware_;
    Ipv4Address ip_;
    FrameSender send_;
    std::map<Ipv4Address, HardwareAddress> arp_cache_;
    std::vector<IcmpEcho> held_;  // waiting for their destination's hardware address
    std::vector<IcmpEcho> echo_replies_;
};

}  // namespace hvw::net
