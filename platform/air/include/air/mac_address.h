// A 48-bit IEEE MAC address as it appears in 802.11 and 802.3 headers.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hvw::air {

struct MacAddress {
    std::array<std::uint8_t, 6> bytes{};

    static constexpr MacAddress Broadcast() {
        return MacAddress{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    }
    static MacAddress From(std::span<const std::uint8_t, 6> raw) {
        MacAddress address;
        for (std::size_t i = 0; i < 6; ++i) {
            address.bytes[i] = raw[i];
        }
        return address;
    }
    // The individual/group bit: multicast and broadcast addresses are never acknowledged.
    constexpr bool IsGroup() const { return (bytes[0] & 0x01) != 0; }

    friend bool operator==(const MacAddress&, const MacAddress&) = default;
    friend auto operator<=>(const MacAddress&, const MacAddress&) = default;
};

}  // namespace hvw::air
