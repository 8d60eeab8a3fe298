/*
 * Turns simulator records, card memory and driver state into plain text, one string per printed
 * line and without a trailing newline. Each function builds its result afresh from its arguments
 * and keeps nothing between calls, so they can run in any order. An empty source, or one whose
 * entries are all filtered out, gives an empty vector. Numbers go through small fixed buffers
 * sized for the widest value.
 */
#include "dumps.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "request_records.h"

namespace hvw::hvwsim {
namespace {

// The tally frame's counters in its order; the firmware fills 21 to 31 with nothing we name.
constexpr const char* kTallyNames[] = {
    "tx unicast frames",
    "tx multicast frames",
    "tx fragments",
    "tx unicast octets",
    "tx multicast octets",
    "tx deferred",
    "tx single retry frames",
    "tx multiple retry frames",
    "tx retry limit exceeded",
    "tx discards",
    "rx unicast frames",
    "rx multicast frames",
    "rx fragments",
    "rx unicast octets",
    "rx multicast octets",
    "rx fcs errors",
    "rx discards no buffer",
    "tx discards wrong source",
    "rx bad icv",
    "rx message in fragments",
    "rx message in bad fragments",
};

}  // namespace

// A machine without a VxD kernel returns null here, which ends as an empty list, not an error.
std::vector<std::string> VxdCallLines(const machine::Machine& machine) {
    std::vector<std::string> lines;
    if (const vxd::VxdKernel* kernel = machine.Vxd()) {
        for (const vxd::ServiceCall& call : kernel->Calls()) {
            lines.push_back(ToString(call));
        }
    }
    return lines;
}

std::vector<std::string> ErrorLogLines(const std::vector<ndis::ErrorLogEntry>& log) {
    std::vector<std::string> lines;
    for (const ndis::ErrorLogEntry& entry : log) {
        // Shared by the code and the values: the longest piece is a space, eight digits and the
        // terminator, 10 bytes.
        char word[12];
        std::snprintf(word, sizeof word, "%08x", entry.code);
        std::string line = word;
        for (const ULONG value : entry.values) {
            std::snprintf(word, sizeof word, " %08x", value);
            line += word;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> MemoryLines(std::uint32_t address,
                                     const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kBytesPerLine = 16;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        char text[12];
        // The offset is added in 32 bits, so a range running past 0xffffffff carries on at
        // 00000000.
        std::snprintf(text, sizeof text, "%08x:", address + static_cast<std::uint32_t>(start));
        std::string line = text;
        // The last line may be short and is not padded: 20 bytes give one line of 16 and one of 4.
        for (std::size_t i = start; i < bytes.size() && i < start + kBytesPerLine; ++i) {
            std::snprintf(text, sizeof text, " %02x", bytes[i]);
            line += text;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> IndicationLines(const std::vector<ndis::StatusIndication>& indications,
                                         NDIS_HANDLE adapter) {
    std::vector<std::string> lines;
    for (const ndis::StatusIndication& indication : indications) {
        // Completion entries carry no media change of their own, and statuses other than the two
        // below add no line.
        if (indication.adapter != adapter || indication.complete) {
            continue;
        }
        if (indication.status == NDIS_STATUS_MEDIA_CONNECT) {
            lines.push_back(std::to_string(indication.time) + " us media connect");
        } else if (indication.status == NDIS_STATUS_MEDIA_DISCONNECT) {
            lines.push_back(std::to_string(indication.time) + " us media disconnect");
        }
    }
    return lines;
}

std::vector<std::string> PeerLines(const hvxwnds::IbssState& ibss) {
    std::vector<std::string> lines;
    // The number printed is the table index, so unused entries show up as gaps in the numbering.
    for (UINT i = 0; i < hvxwnds::kIbssPeerEntries; ++i) {
        const hvxwnds::IbssPeerEntry& peer = ibss.peers[i];
        if (!peer.in_use) {
            continue;
        }
        // With every 32-bit number at its full ten digits the text takes 91 characters and the
        // terminator, so a longer format needs a larger buffer.
        char line[96];
        const UCHAR* a = peer.address;
        std::snprintf(line, sizeof line,
                      "%u %02X-%02X-%02X-%02X-%02X-%02X rate %u (x5 %u) %s preamble, age %u", i,
                      a[0], a[1], a[2], a[3], a[4], a[5], peer.rate, peer.rate_x5,
                      peer.short_preamble ? "short" : "long", peer.age);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> TallyLines(const std::vector<ULONG>& tallies) {
    std::vector<std::string> lines;
    // Bounded by both sizes: a short vector gives fewer lines, and values beyond the tally frame
    // are ignored.
    for (std::size_t i = 0; i < tallies.size() && i < TALLY_FRAME_COUNTERS; ++i) {
        // The table names indices 0 to 20; a later one is named by its number, so a zero at 21
        // prints "21 tally 21: 0".
        const std::string name =
            i < std::size(kTallyNames) ? kTallyNames[i] : "tally " + std::to_string(i);
        lines.push_back(std::to_string(i) + ' ' + name + ": " + std::to_string(tallies[i]));
    }
    return lines;
}

std::string MemoryHeader(std::uint32_t address, std::uint32_t length) {
    char text[40];
    std::snprintf(text, sizeof text, "memory 0x%08x:%u", address, length);
    return text;
}

}  // namespace hvw::hvwsim
