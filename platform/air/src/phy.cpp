/*
 * Computes how long frames and their ACKs occupy the air.
 */
#include "air/phy.h"

#include "air/frame_format.h"

namespace hvw::air {

Preamble EffectivePreamble(Rate rate, Preamble preamble) {
    // The 1 Mbps rate exists only with the long preamble.
    return rate == Rate::k1Mbps ? Preamble::kLong : preamble;
}

sim::Microseconds Airtime(std::size_t mpdu_bytes, Rate rate, Preamble preamble) {
    const auto units = static_cast<std::uint64_t>(rate);
    // bits / (units * 0.5 Mbit/s) microseconds
    const std::uint64_t payload = (mpdu_bytes * 16 + units - 1) / units;
    const sim::Microseconds plcp = EffectivePreamble(rate, preamble) == Preamble::kLong
                                       ? timing::kLongPlcp
                                       : timing::kShortPlcp;
    return plcp + payload;
}

Rate AckRate(Rate frame_rate) {
    // ACKs for faster frames go at 2 Mbps.
    return frame_rate == Rate::k1Mbps ? Rate::k1Mbps : Rate::k2Mbps;
}

sim::Microseconds AckAirtime(Rate frame_rate, Preamble preamble) {
    return Airtime(kAckLength + kFcsLength, AckRate(frame_rate), preamble);
}

}  // namespace hvw::air
