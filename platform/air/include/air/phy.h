// The 802.11b DSSS/CCK physical layer as the air times it: rates, preambles, the airtime of a
// frame and the DCF intervals.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/virtual_time.h"

namespace hvw::air {

// In 500 kbit/s units, as the supported-rates element and the scan tables carry them.
enum class Rate : std::uint8_t { k1Mbps = 2, k2Mbps = 4, k5_5Mbps = 11, k11Mbps = 22 };

enum class Preamble : std::uint8_t { kLong, kShort };

namespace timing {
inline constexpr sim::Microseconds kSifs = 10;
inline constexpr sim::Microseconds kDifs = 50;  // SIFS + 2 slots
inline constexpr sim::Microseconds kSlot = 20;
// Long: 144 bits of preamble and the 48-bit PLCP header, both at 1 Mbit/s. Short: 72 bits of
// preamble at 1 Mbit/s and the header at 2 Mbit/s.
inline constexpr sim::Microseconds kLongPlcp = 192;
inline constexpr sim::Microseconds kShortPlcp = 96;
inline constexpr std::uint32_t kContentionWindowMin = 31;
inline constexpr std::uint32_t kContentionWindowMax = 1023;
inline constexpr sim::Microseconds kTimeUnit = 1024;
}  // namespace timing

// The preamble a frame really goes out with: 1 Mbit/s has no short form.
Preamble EffectivePreamble(Rate rate, Preamble preamble);

// PLCP preamble and header, then the MPDU (header, body and FCS) at the rate, rounded up to the
// whole microsecond.
sim::Microseconds Airtime(std::size_t mpdu_bytes, Rate rate, Preamble preamble);

// An ACK goes at the highest mandatory rate (1 or 2 Mbit/s) not above the frame's.
Rate AckRate(Rate frame_rate);
sim::Microseconds AckAirtime(Rate frame_rate, Preamble preamble);

}  // namespace hvw::air
