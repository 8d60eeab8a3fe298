/*
 * Parses a ping request and runs it as a session in the machine's virtual time. The constructor
 * queues one scheduler event per request; each event notes its send time and has the endpoint
 * build a frame, which goes out through the first station's binding. Frames coming back pass from
 * the binding's receive handler to the endpoint, and new echo replies are matched with the send
 * times and printed. The callbacks share one heap-allocated state by raw pointer, so the
 * destructor has to detach them before it goes. The scheduler must run for Duration() after
 * construction before the summary covers every request.
 */
#include "ping.h"

#include <charconv>
#include <map>
#include <vector>

#include "ndis/ndis_oids.h"
#include "ndis/protocol_binding.h"
#include "net/ipv4_endpoint.h"

namespace hvw::hvwsim {
namespace {

// Also keeps the sequence numbers, which run from 1 to the count, well within 16 bits.
constexpr unsigned kMaxCount = 1000;
// 1500 bytes of Ethernet payload less 20 for the IPv4 header and 8 for the ICMP header.
constexpr std::size_t kMaxSize = 1472;  // what fits one Ethernet frame
constexpr std::uint64_t kInterval = 1'000'000;
// Marks this session's requests; Receive ignores replies that carry another identifier.
constexpr std::uint16_t kIdentifier = 0x4856;

// Accepts decimal digits and nothing else: from_chars takes no leading space or plus sign, reports
// overflow as an error, and stops early on "12x", which the end check then rejects.
std::optional<unsigned> Number(std::string_view text, unsigned max) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

std::string IpText(const net::Ipv4Address& ip) {
    return std::to_string(ip[0]) + '.' + std::to_string(ip[1]) + '.' + std::to_string(ip[2]) + '.' +
           std::to_string(ip[3]);
}

std::string MillisecondsText(std::uint64_t microseconds) {
    const std::uint64_t thousandths = microseconds % 1000;
    // Adding 1000 and dropping the first digit keeps the leading zeros: 12045 microseconds leave
    // 45, which becomes "1045", then "045", for "12.045".
    std::string fraction = std::to_string(1000 + thousandths).substr(1);
    return std::to_string(microseconds / 1000) + '.' + fraction;
}

}  // namespace

std::optional<net::Ipv4Address> ParseIp(std::string_view text) {
    net::Ipv4Address ip{};
    for (std::size_t i = 0; i < ip.size(); ++i) {
        // The first three parts end at a dot and the last takes everything left. "1.2.3.4.5" thus
        // leaves "4.5" for the last part, which Number rejects.
        const std::size_t dot = i + 1 < ip.size() ? text.find('.') : text.size();
        if (dot == std::string_view::npos) {
            return std::nullopt;
        }
        const auto part = Number(text.substr(0, dot), 255);
        if (!part) {
            return std::nullopt;
        }
        ip[i] = static_cast<std::uint8_t>(*part);
        // After the last part dot + 1 is one past the end, and remove_prefix must not be given
        // more than the view holds.
        text.remove_prefix(std::min(dot + 1, text.size()));
    }
    return ip;
}

std::optional<PingSpec> ParsePingSpec(const std::string& text) {
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    for (std::size_t colon; (colon = rest.find(':')) != std::string_view::npos;) {
        parts.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    // The piece after the last colon is added even when empty, so parts[0] exists for any input,
    // and a trailing colon gives an empty part that Number refuses.
    parts.push_back(rest);
    if (parts.size() > 3) {
        return std::nullopt;
    }
    PingSpec wanted;
    const auto host = ParseIp(parts[0]);
    const auto count = parts.size() > 1 ? Number(parts[1], kMaxCount) : wanted.count;
    const auto size =
        parts.size() > 2 ? Number(parts[2], kMaxSize) : static_cast<unsigned>(wanted.size);
    // A count of 0 is refused here because Duration subtracts one from it; a size of 0 is a valid
    // request without data.
    if (!host || !count || *count == 0 || !size) {
        return std::nullopt;
    }
    return PingSpec{*host, *count, *size};
}

// Lives on the heap so that its address stays fixed: the scheduler events and the receive handler
// hold plain pointers to it.
struct PingSession::State {
    State(machine::Machine& machine, const PingSpec& wanted, net::HardwareAddress station,
          std::ostream& out, ndis::ProtocolBinding* binding)
        : machine(machine),
          wanted(wanted),
          out(out),
          binding(binding),
          endpoint(station, kStationIp, [binding](std::vector<std::uint8_t> frame) {
              // Without a binding the frames are dropped, yet the requests still count as sent, so
              // the summary reports them as lost.
              if (binding) {
                  binding->SendFrame(std::move(frame));
              }
          }) {}

    void Send(std::uint16_t sequence) {
        // Noted before the request goes out, so that a reply delivered while Ping is still running
        // finds its send time.
        sent_at[sequence] = machine.Scheduler().Now();
        endpoint.Ping(wanted.host, kIdentifier, sequence, wanted.size);
    }

    void Receive(std::span<const UCHAR> frame) {
        // The endpoint's list of replies keeps growing, so the old size marks where those added by
        // this frame begin.
        const std::size_t before = endpoint.EchoReplies().size();
        endpoint.Receive(frame);
        for (std::size_t i = before; i < endpoint.EchoReplies().size(); ++i) {
            const net::IcmpEcho& reply = endpoint.EchoReplies()[i];
            const auto sent = sent_at.find(reply.sequence);
            // A reply counts only if it has our identifier, a sequence number already sent and the
            // address that was pinged.
            if (reply.identifier != kIdentifier || sent == sent_at.end() ||
                reply.source != wanted.host) {
                continue;
            }
            ++received;
            // The 8 is the ICMP header, so a request with 32 data bytes is reported as 40 bytes.
            out << (reply.data.size() + 8) << " bytes from " << IpText(reply.source)
                << ": icmp_seq=" << reply.sequence << " ttl=" << int{reply.time_to_live}
                << " time=" << MillisecondsText(machine.Scheduler().Now() - sent->second)
                << " ms\n";
        }
    }

    machine::Machine& machine;
    PingSpec wanted;
    std::ostream& out;
    ndis::ProtocolBinding* binding;
    net::Ipv4Endpoint endpoint;
    std::map<std::uint16_t, sim::Microseconds> sent_at;
    unsigned received = 0;
    std::vector<sim::EventId> events;
};

PingSession::PingSession(machine::Machine& machine, const PingSpec& wanted,
                         net::HardwareAddress station, std::ostream& out) {
    const machine::Station* first =
        machine.Stations().empty() ? nullptr : machine.Stations().front().get();
    // With no station, or an adapter handle of 0, the session runs without a binding: requests are
    // still scheduled, but no reply can arrive.
    ndis::ProtocolBinding* binding =
        first && first->adapter != 0 ? &machine.Host().Binding(first->adapter) : nullptr;
    state_ = std::make_unique<State>(machine, wanted, station, out, binding);
    out << "PING " << IpText(wanted.host) << " from " << IpText(kStationIp) << ": " << wanted.size
        << " data bytes\n";
    if (binding) {
        // As a protocol does when it binds: without a filter the miniport indicates nothing.
        constexpr ULONG kFilter = NDIS_PACKET_TYPE_DIRECTED | NDIS_PACKET_TYPE_BROADCAST;
        // The filter is a 32-bit value passed as bytes, lowest first. Both flags fit in the low
        // byte, so the other three are zero.
        binding->Set(OID_GEN_CURRENT_PACKET_FILTER, {static_cast<UCHAR>(kFilter), 0, 0, 0});
        binding->SetReceiveHandler(
            [state = state_.get()](std::span<const UCHAR> frame) { state->Receive(frame); });
    }
    // The first request is due at once and the fourth three seconds later, with sequence numbers 1
    // and 4.
    for (unsigned i = 0; i < wanted.count; ++i) {
        const auto sequence = static_cast<std::uint16_t>(i + 1);
        state_->events.push_back(machine.Scheduler().After(
            i * kInterval, [state = state_.get(), sequence] { state->Send(sequence); }));
    }
}

// The events and the handler point into the state, so both are withdrawn before it is freed. The
// machine is held by reference and must outlive the session.
PingSession::~PingSession() {
    for (const sim::EventId event : state_->events) {
        state_->machine.Scheduler().Cancel(event);
    }
    if (state_->binding) {
        state_->binding->SetReceiveHandler({});
    }
}

std::uint64_t PingSession::Duration() const {
    // Four requests take three intervals plus the timeout, 4,000,000 microseconds. The count must
    // be at least 1, or the unsigned subtraction wraps.
    return (state_->wanted.count - 1) * kInterval + kPingTimeoutMicroseconds;
}

void PingSession::PrintSummary() const {
    // Counts the requests sent so far, not those wanted, so a summary printed early leaves out the
    // ones still waiting.
    const unsigned sent = static_cast<unsigned>(state_->sent_at.size());
    const unsigned lost = sent - state_->received;
    state_->out << "--- " << IpText(state_->wanted.host) << " ping statistics ---\n"
                << sent << " packets transmitted, " << state_->received << " received, "
                << (sent == 0 ? 0 : lost * 100 / sent) << "% packet loss\n";
}

}  // namespace hvw::hvwsim
