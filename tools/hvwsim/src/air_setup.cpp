/*
 * Fills the simulated air from a machine description and prints what was added. Capture is
 * attached first, then access points with their wired hosts, then IBSS peers. Departures and
 * returns are not carried out here but put on the machine's scheduler as device events, to run
 * when the clock reaches their times.
 */
#include "air_setup.h"

#include <cstdio>
#include <string>

namespace hvw::hvwsim {
namespace {

std::string AddressText(const air::MacAddress& address) {
    // Six pairs of digits and five colons make 17 characters, plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", address.bytes[0],
                  address.bytes[1], address.bytes[2], address.bytes[3], address.bytes[4],
                  address.bytes[5]);
    return text;
}

std::string SecondsText(std::uint64_t microseconds) {
    std::string text = std::to_string(microseconds / 1'000'000);
    if (const std::uint64_t fraction = microseconds % 1'000'000; fraction != 0) {
        // Adding a million keeps the leading zeros of the fraction. For 1,050,000 microseconds the
        // fraction is 50,000, the sum reads "1050000", dropping its first digit leaves "050000"
        // and trimming zeros gives "05", so the text is "1.05 s". The fraction isn't zero here, so
        // a digit to stop the trimming is always found.
        std::string digits = std::to_string(1'000'000 + fraction).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text + " s";
}

std::string AuthenticationText(const air::AccessPointConfig& config) {
    const std::string privacy = config.privacy ? ", WEP" : "";
    if (config.open_system && config.shared_key) {
        return "open or shared key" + privacy;
    }
    return (config.open_system ? "open" : "shared key") + privacy;
}

void AddNetwork(machine::Machine& machine, const NetworkDescription& network, std::ostream& out) {
    air::AccessPoint& ap = machine.AddAccessPoint(network.config);
    out << "air: network \"" << network.config.ssid << "\", access point "
        << AddressText(network.config.bssid) << " on channel " << int{network.config.channel}
        << " (" << AuthenticationText(network.config) << ")";
    if (network.off_at) {
        out << ", off at " << SecondsText(*network.off_at) << " for "
            << SecondsText(network.off_for);
        // The event runs after this function has returned. It holds the access point by reference,
        // so the machine must keep that object in place, and copies the duration so as not to
        // depend on the description.
        machine.Scheduler().At(
            *network.off_at, [&ap, duration = network.off_for] { ap.SwitchOffFor(duration); },
            sim::EventClass::kDevice);
    }
    out << '\n';
    // The wired side is found by index, and the access point just added is the last one. This has
    // to happen before another is added.
    air::WiredSegment& wired = machine.WiredSide(machine.AccessPoints().size() - 1);
    for (const air::WiredHost& host : network.wired_hosts) {
        wired.Add(host);
        // The octets are widened to int so that they print as numbers and not as characters.
        out << "air: wired host " << int{host.ip[0]} << '.' << int{host.ip[1]} << '.'
            << int{host.ip[2]} << '.' << int{host.ip[3]} << " (" << AddressText(host.address)
            << ") behind \"" << network.config.ssid << "\"\n";
    }
}

void AddPeer(machine::Machine& machine, const PeerDescription& peer, std::ostream& out) {
    air::IbssPeer& member = machine.AddIbssPeer(peer.config);
    out << "air: ibss peer " << AddressText(peer.config.address) << " in \"" << peer.config.ssid
        << "\" (BSSID " << AddressText(peer.config.bssid) << ") on channel "
        << int{peer.config.channel};
    // Leaving and returning are scheduled independently, each at its own absolute time and only if
    // given. As above, the events refer to the peer inside the machine.
    if (peer.leave_at) {
        out << ", leaves at " << SecondsText(*peer.leave_at);
        machine.Scheduler().At(
            *peer.leave_at, [&member] { member.Leave(); }, sim::EventClass::kDevice);
    }
    if (peer.return_at) {
        out << ", returns at " << SecondsText(*peer.return_at);
        machine.Scheduler().At(
            *peer.return_at, [&member] { member.Return(); }, sim::EventClass::kDevice);
    }
    out << '\n';
}

}  // namespace

bool SetUpAir(machine::Machine& machine, const MachineDescription& description,
              const std::optional<std::filesystem::path>& pcap, std::ostream& out,
              std::ostream& err) {
    if (pcap) {
        // A capture that can't be opened ends the setup before any network or peer has been added.
        if (!machine.AttachPcap(pcap->string())) {
            err << "hvwsim: cannot write " << pcap->string() << '\n';
            return false;
        }
        out << "air: capturing to " << pcap->string() << '\n';
    }
    for (const NetworkDescription& network : description.networks) {
        AddNetwork(machine, network, out);
    }
    for (const PeerDescription& peer : description.peers) {
        AddPeer(machine, peer, out);
    }
    return true;
}

}  // namespace hvw::hvwsim
