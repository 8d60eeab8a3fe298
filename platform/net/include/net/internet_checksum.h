// The ones' complement sum of RFC 1071 that IPv4 headers and ICMP messages carry.
#pragma once

#include <cstdint>
#include <span>

namespace hvw::net {

// The checksum to store; over data that already holds a correct checksum it is zero.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> data);

}  // namespace hvw::net
