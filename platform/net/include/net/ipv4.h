// Addresses and EtherTypes for the IPv4 codec: a 48-bit hardware address and a 32-bit IPv4
// address, both as they appear on the wire.
#pragma once

#include <array>
#include <cstdint>

namespace hvw::net {

using HardwareAddress = std::array<std::uint8_t, 6>;
using Ipv4Address = std::array<std::uint8_t, 4>;

inline constexpr std::uint16_t kEtherTypeIpv4 = 0x0800;
inline constexpr std::uint16_t kEtherTypeArp = 0x0806;

}  // namespace hvw::net
