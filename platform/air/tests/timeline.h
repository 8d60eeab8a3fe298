// The air log of a test as a person reads it: one line per transmission with its virtual time,
// channel, kind, addresses and retry bit.
#pragma once

#include <cstdio>
#include <string>

#include "air/frames.h"
#include "air_test_radio.h"

namespace hvw::air::testing {

// Names a frame by its type first and its subtype second, because 802.11 reuses subtype numbers
// between types: 8 is a beacon among management frames but QoS data among data frames.
inline std::string FrameName(std::span<const std::uint8_t> bytes) {
    const auto view = ParseFrame(bytes);
    if (!view) {
        return "malformed";
    }
    const FrameControl control = view->header.control;
    if (control.type == FrameType::kControl) {
        return control.subtype == subtype::kAck ? "ack" : "control";
    }
    if (control.type == FrameType::kData) {
        return "data";
    }
    switch (control.subtype) {
        case subtype::kAssociationRequest:
            return "association request";
        case subtype::kAssociationResponse:
            return "association response";
        case subtype::kReassociationRequest:
            return "reassociation request";
        case subtype::kReassociationResponse:
            return "reassociation response";
        case subtype::kProbeRequest:
            return "probe request";
        case subtype::kProbeResponse:
            return "probe response";
        case subtype::kBeacon:
            return "beacon";
        case subtype::kDisassociation:
            return "disassociation";
        case subtype::kAuthentication:
            return "authentication";
        case subtype::kDeauthentication:
            return "deauthentication";
        default:
            return "management";
    }
}

// Reads the flag byte directly, without parsing, so the frame must be longer than kFlagsOffset. It
// works for an ACK too, since each 802.11 frame begins with the frame control field.
inline bool IsRetry(const AirRecord& frame) {
    return (frame.bytes[kFlagsOffset] & fc_flag::kRetry) != 0;
}

inline std::string Format(const MacAddress& address) {
    // Six pairs of digits, five colons and the terminating null: 12 + 5 + 1.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", address.bytes[0],
                  address.bytes[1], address.bytes[2], address.bytes[3], address.bytes[4],
                  address.bytes[5]);
    return text;
}

inline std::string Timeline(const AirLog& log) {
    std::string out;
    for (const AirRecord& frame : log.frames) {
        // Cuts off the four FCS bytes before parsing, so each logged frame must hold at least four
        // bytes; the unsigned subtraction would wrap on a shorter one.
        const auto view = ParseFrame(std::span(frame.bytes).first(frame.bytes.size() - 4));
        char line[160];
        // The name column is 22 wide for the longest name, "reassociation response". The strings
        // behind the c_str() calls are temporaries that live until the end of this statement, long
        // enough for snprintf to copy them.
        std::snprintf(line, sizeof line, "%9llu-%9llu us  ch %2u  %-22s to %s%s\n",
                      static_cast<unsigned long long>(frame.start),
                      static_cast<unsigned long long>(frame.end), frame.channel,
                      FrameName(std::span(frame.bytes).first(frame.bytes.size() - 4)).c_str(),
                      view ? Format(view->header.address1).c_str() : "?",
                      IsRetry(frame) ? "  retry" : "");
        out += line;
    }
    return out;
}

}  // namespace hvw::air::testing
