// The 802.11 frame check sequence: CRC-32 over header and body, sent little-endian after them.
// Computed with the driver's CRC-32, so the air and the driver agree on one implementation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hvxwnds/wep_key_cache.h"

namespace hvw::air {

class FrameCheck {
  public:
    FrameCheck();

    std::uint32_t Compute(std::span<const std::uint8_t> frame) const;
    void Append(std::vector<std::uint8_t>& frame) const;
    // False for a frame too short to hold an FCS.
    bool Check(std::span<const std::uint8_t> frame_with_fcs) const;

  private:
    hvxwnds::WepKeyCache table_;
};

}  // namespace hvw::air
