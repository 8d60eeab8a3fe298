/*
 * Sums big-endian 16-bit words, folds the carries back in and returns the complement, so data that
 * includes its correct checksum yields 0.
 */
#include "net/internet_checksum.h"

namespace hvw::net {

std::uint16_t InternetChecksum(std::span<const std::uint8_t> data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 2) {
        const std::uint32_t low = i + 1 < data.size() ? data[i + 1] : 0;
        sum += (static_cast<std::uint32_t>(data[i]) << 8) | low;
    }
    while (sum > 0xFFFF) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum);
}

}  // namespace hvw::net
