#pragma once

// The others on a machine description's air: access points ([network SSID]) and members of an
// independent network ([ibss peer SSID]), each with the times it goes off the air.
//
//   [network HVWNET]          ; an access point of that SSID
//   channel = 6               ; 1 to 14
//   bssid = 02:48:56:ac:00:01
//   beacon_interval = 100     ; TU
//   privacy = no              ; yes: WEP on data frames, advertised
//   key1 = 0102030405         ; WEP keys 1 to 4: 10 or 26 hex digits
//   transmit_key = 1
//   authentication = open     ; open, shared or both
//   off_at = 5                ; seconds of virtual time: switched off then ...
//   off_for = 10              ; ... for this long (forgetting its stations)
//   [ibss peer LAB]           ; a member of the IBSS of that SSID
//   channel = 3
//   address = 02:00:00:00:00:07
//   bssid = 02:4c:41:42:00:01
//   beacon_period = 100       ; TU
//   leave_at = 20             ; seconds: falls silent then ...
//   return_at = 40            ; ... and comes back

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "air/access_point.h"
#include "air/ibss_peer.h"
#include "air/wired_segment.h"

namespace hvw::hvwsim {

struct NetworkDescription {
    air::AccessPointConfig config;
    std::optional<std::uint64_t> off_at;  // microseconds
    std::uint64_t off_for = 0;
    std::vector<air::WiredHost> wired_hosts;  // on the segment behind the access point
};

struct PeerDescription {
    air::IbssPeerConfig config;
    std::optional<std::uint64_t> leave_at;  // microseconds
    std::optional<std::uint64_t> return_at;
};

// What network or peer `index` (0 for the first) of `ssid` is when its section leaves a key out.
NetworkDescription NetworkDefaults(std::string ssid, unsigned index);
PeerDescription PeerDefaults(std::string ssid, unsigned index);

// The default scenario's network: open, SSID "HVWNET" on channel 6, bridged to a wired host
// at 192.168.1.1.
NetworkDescription DefaultNetwork();

// Applies one key; the reason it was refused, empty when taken; nullopt for an unknown key.
std::optional<std::string> SetNetworkKey(NetworkDescription& network, const std::string& key,
                                         std::string_view value);
std::optional<std::string> SetPeerKey(PeerDescription& peer, const std::string& key,
                                      std::string_view value);

}  // namespace hvw::hvwsim
