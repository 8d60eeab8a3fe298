// The Ethernet behind an access point: wired hosts that answer ARP and ICMP echo, joined to the
// AP's distribution side. Every frame crossing the segment is kept for inspection.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "air/access_point.h"
#include "air/data_frames.h"
#include "net/ipv4.h"

namespace hvw::air {

struct WiredHost {
    MacAddress address;
    net::Ipv4Address ip{};

    // Its answer to a frame on the segment: an ARP reply for its address, an echo reply to an
    // echo request for it; nothing for anything else.
    std::optional<EthernetFrame> Answer(const EthernetFrame& frame) const;
    // An echo request from this host to a station whose hardware address it knows.
    EthernetFrame EchoRequest(MacAddress to, net::Ipv4Address to_ip, std::uint16_t sequence,
                              std::vector<std::uint8_t> data) const;
    // An ARP request from this host for `ip`, broadcast.
    EthernetFrame ArpRequest(net::Ipv4Address ip) const;
};

class WiredSegment {
  public:
    // Takes over the AP's distribution handler; the AP must outlive the segment's use.
    explicit WiredSegment(AccessPoint& access_point);

    void Add(WiredHost host) { hosts_.push_back(host); }
    const std::vector<WiredHost>& Hosts() const { return hosts_; }
    // Puts a frame from a wired host on the segment: the AP forwards it to the stations.
    void Send(const EthernetFrame& frame);
    // Frames seen on the wire, from the AP and from hosts, in order.
    const std::vector<EthernetFrame>& Frames() const { return frames_; }

  private:
    void FromAccessPoint(const EthernetFrame& frame);

    AccessPoint& access_point_;
    std::vector<WiredHost> hosts_;
    std::vector<EthernetFrame> frames_;
};

}  // namespace hvw::air
