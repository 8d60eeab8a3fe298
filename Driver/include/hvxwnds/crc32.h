#pragma once

// CRC-32 of IEEE 802.3 and 802.11 (reflected, polynomial 0xEDB88320), driven by the table in a
// WepKeyCache block.

#include <cstdint>
#include <span>

#include "hvxwnds/wep_key_cache.h"

namespace hvxwnds {

// No complement inside: callers start from 0xFFFFFFFF and complement the result themselves.
std::uint32_t Crc32Update(const WepKeyCache& block, std::uint32_t crc,
                          std::span<const std::uint8_t> data);

}  // namespace hvxwnds
