/*
 * Supplies the defaults for networks and IBSS peers and applies single keys from their sections.
 * The two key functions pick a setter by name and answer with nullopt for an unknown key, an empty
 * string for a value taken, or the reason it was refused. Values are expected in lower case, as
 * the machine description's parser passes them. Defaults must be in place first, since a key
 * overwrites only its own field.
 */
#include "network_description.h"

#include "number_text.h"
#include "ping.h"

namespace hvw::hvwsim {
namespace {

std::string SetChannel(air::Channel& channel, std::string_view value) {
    const auto number = ParseNumber(value, 14);
    // Zero has a test of its own because ParseNumber is given only an upper limit.
    if (!number || *number == 0) {
        return "not a channel from 1 to 14";
    }
    channel = static_cast<air::Channel>(*number);
    return {};
}

std::string SetAddress(air::MacAddress& address, std::string_view value) {
    const auto parsed = ParseMacAddress(value);
    if (!parsed) {
        return "not a MAC address like 02:48:56:ac:00:01";
    }
    address.bytes = *parsed;
    return {};
}

std::string SetInterval(std::uint16_t& interval, std::string_view value) {
    const auto number = ParseNumber(value, 0xFFFF);
    if (!number || *number == 0) {
        return "not a number of TU from 1 to 65535";
    }
    interval = static_cast<std::uint16_t>(*number);
    return {};
}

std::string SetTime(std::optional<std::uint64_t>& time, std::string_view value) {
    // Assigned before the check, so a refused value leaves the time empty rather than at its
    // earlier setting.
    time = ParseSeconds(value);
    return time ? std::string() : "needs seconds such as 5 or 0.25";
}

std::string SetKey(std::vector<std::uint8_t>& key, std::string_view value) {
    // Two digits make a byte, so the key is 5 or 13 bytes long; the even length also means each
    // pair below is complete.
    if (value.size() != 10 && value.size() != 26) {
        return "a WEP key is 10 or 26 hex digits";
    }
    // A key given twice is replaced, not extended.
    key.clear();
    for (std::size_t i = 0; i < value.size(); i += 2) {
        // The prefix makes ParseNumber read the pair as hex: "1f" becomes "0x1f", which is 31.
        const auto byte = ParseNumber("0x" + std::string(value.substr(i, 2)), 0xFF);
        if (!byte) {
            return "a WEP key is 10 or 26 hex digits";
        }
        key.push_back(static_cast<std::uint8_t>(*byte));
    }
    return {};
}

std::string SetPrivacy(bool& privacy, std::string_view value) {
    if (value == "yes" || value == "no") {
        privacy = value == "yes";
        return {};
    }
    return "yes or no";
}

// Host n behind the network answers at 02:ee:00:00:00:n.
std::string AddWiredHost(NetworkDescription& network, std::string_view value) {
    const std::optional<net::Ipv4Address> ip = ParseIp(value);
    if (!ip) {
        return "a dotted IPv4 address such as 192.168.1.1";
    }
    // Counted from the hosts already there, so each wired_host line adds one more instead of
    // replacing the last.
    const auto n = static_cast<std::uint8_t>(network.wired_hosts.size() + 1);
    network.wired_hosts.push_back({air::MacAddress{{0x02, 0xEE, 0x00, 0x00, 0x00, n}}, *ip});
    return {};
}

std::string SetAuthentication(air::AccessPointConfig& config, std::string_view value) {
    if (value != "open" && value != "shared" && value != "both") {
        return "open, shared or both";
    }
    // Each flag is cleared only by the other's name: "open" gives true and false, "shared" false
    // and true, "both" true and true.
    config.open_system = value != "shared";
    config.shared_key = value != "open";
    return {};
}

}  // namespace

// The index keeps networks apart: index 0 gets a BSSID ending in 01 and seed 1, index 1 one ending
// in 02 and seed 2.
NetworkDescription NetworkDefaults(std::string ssid, unsigned index) {
    NetworkDescription network;
    network.config.ssid = std::move(ssid);
    network.config.bssid = {{0x02, 0x48, 0x56, 0xAC, 0x00, static_cast<std::uint8_t>(index + 1)}};
    network.config.channel = 6;
    network.config.seed = index + 1;
    network.config.shared_key = false;
    return network;
}

PeerDescription PeerDefaults(std::string ssid, unsigned index) {
    PeerDescription peer;
    peer.config.ssid = std::move(ssid);
    // The same n ends both the address and the BSSID, so by default two peers differ in both even
    // when they share an SSID.
    const auto n = static_cast<std::uint8_t>(index + 1);
    peer.config.address = {{0x02, 0x00, 0x00, 0x00, 0x00, n}};
    peer.config.bssid = {{0x02, 0x49, 0x42, 0x53, 0x53, n}};
    peer.config.channel = 6;
    return peer;
}

NetworkDescription DefaultNetwork() {
    NetworkDescription network = NetworkDefaults("HVWNET", 0);
    // The same address that AddWiredHost gives a network's first host.
    network.wired_hosts.push_back(
        {air::MacAddress{{0x02, 0xEE, 0x00, 0x00, 0x00, 0x01}}, {192, 168, 1, 1}});
    return network;
}

std::optional<std::string> SetNetworkKey(NetworkDescription& network, const std::string& key,
                                         std::string_view value) {
    air::AccessPointConfig& config = network.config;
    if (key == "channel") {
        return SetChannel(config.channel, value);
    }
    if (key == "bssid") {
        return SetAddress(config.bssid, value);
    }
    if (key == "beacon_interval") {
        return SetInterval(config.beacon_interval, value);
    }
    if (key == "privacy") {
        return SetPrivacy(config.privacy, value);
    }
    // The length is tested first so that key[3] exists. "key1" to "key4" select entries 0 to 3,
    // while "key5" falls through to the unknown keys.
    if (key.size() == 4 && key.starts_with("key") && key[3] >= '1' && key[3] <= '4') {
        return SetKey(config.keys[static_cast<std::size_t>(key[3] - '1')], value);
    }
    if (key == "transmit_key") {
        const auto number = ParseNumber(value, 4);
        if (!number || *number == 0) {
            return std::string("a key number from 1 to 4");
        }
        // Stored from 0 so that it matches the index in keys: transmit_key = 2 stores 1, the entry
        // that key2 fills.
        config.transmit_key = static_cast<std::uint8_t>(*number - 1);
        return std::string();
    }
    if (key == "authentication") {
        return SetAuthentication(config, value);
    }
    if (key == "off_at") {
        return SetTime(network.off_at, value);
    }
    if (key == "wired_host") {
        return AddWiredHost(network, value);
    }
    if (key == "off_for") {
        // off_for is a plain number without an empty state, so the time is parsed into a local
        // optional first; a refused value leaves it 0.
        std::optional<std::uint64_t> duration;
        std::string refused = SetTime(duration, value);
        network.off_for = duration.value_or(0);
        return refused;
    }
    return std::nullopt;
}

// Same answers as SetNetworkKey: nullopt means that the key is unknown, which the parser reports
// differently from a refused value.
std::optional<std::string> SetPeerKey(PeerDescription& peer, const std::string& key,
                                      std::string_view value) {
    if (key == "channel") {
        return SetChannel(peer.config.channel, value);
    }
    if (key == "address") {
        return SetAddress(peer.config.address, value);
    }
    if (key == "bssid") {
        return SetAddress(peer.config.bssid, value);
    }
    if (key == "beacon_period") {
        return SetInterval(peer.config.beacon_period, value);
    }
    if (key == "leave_at") {
        return SetTime(peer.leave_at, value);
    }
    if (key == "return_at") {
        return SetTime(peer.return_at, value);
    }
    return std::nullopt;
}

}  // namespace hvw::hvwsim
