// WEP on whole 802.11 frames: the body becomes IV, key index, RC4 ciphertext and encrypted ICV,
// and the frame control's WEP bit is set. The cipher is the driver's WEP engine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hvxwnds/wep_key_cache.h"

namespace hvw::air {

inline constexpr std::size_t kWepKeySlots = 4;
using WepKeys = std::array<std::vector<std::uint8_t>, kWepKeySlots>;  // empty: no key in the slot
using WepInitVector = std::array<std::uint8_t, 3>;

class WepFrames {
  public:
    WepFrames();

    // `frame` is an unprotected management or data frame without FCS; key index 0 to 3.
    std::vector<std::uint8_t> Protect(std::span<const std::uint8_t> frame,
                                      std::span<const std::uint8_t> key, std::uint8_t key_index,
                                      WepInitVector iv);
    // The frame as it was before Protect; nullopt when the WEP bit is clear, the frame is too
    // short, the named slot has no key or the ICV does not match.
    std::optional<std::vector<std::uint8_t>> Unprotect(std::span<const std::uint8_t> frame,
                                                       const WepKeys& keys);

  private:
    hvxwnds::WepKeyCache cache_;
};

}  // namespace hvw::air
