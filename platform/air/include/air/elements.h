// Information elements of 802.11 management frames: the ones this air builds and reads, parsed
// with bounds checks so a short or malformed body is refused rather than read past.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hvw::air {

struct TrafficIndicationMap {
    std::uint8_t dtim_count = 0;
    std::uint8_t dtim_period = 1;
    std::uint8_t bitmap_control = 0;
    std::vector<std::uint8_t> partial_bitmap{0};  // 1 to 251 bytes

    friend bool operator==(const TrafficIndicationMap&, const TrafficIndicationMap&) = default;
};

// Absent elements are empty. Unknown elements are skipped when read and never written.
struct Elements {
    std::optional<std::string> ssid;      // 0 to 32 bytes; empty is the broadcast SSID
    std::vector<std::uint8_t> rates;      // 500 kbit/s units, bit 7 basic; 1 to 8 of them
    std::optional<std::uint8_t> channel;  // DS parameter set
    std::optional<TrafficIndicationMap> tim;
    std::optional<std::uint16_t> atim_window;            // IBSS parameter set, in TU
    std::optional<std::vector<std::uint8_t>> challenge;  // 1 to 253 bytes

    friend bool operator==(const Elements&, const Elements&) = default;
};

// Appends the present elements in the order the standard gives them.
void AppendElements(const Elements& elements, std::vector<std::uint8_t>& out);

// Nullopt when an element runs past the end, or a known element has a length its layout forbids.
// A repeated element keeps its first occurrence.
std::optional<Elements> ParseElements(std::span<const std::uint8_t> bytes);

}  // namespace hvw::air
