/*
 * Computes, appends and checks the CRC-32 that ends a frame, starting from all ones, inverting the
 * result and storing it low byte first.
 */
#include "air/fcs.h"

#include "air/frame_format.h"
#include "hvxwnds/crc32.h"

namespace hvw::air {

FrameCheck::FrameCheck() {
    hvxwnds::InitWepKeyCache(table_);
}

std::uint32_t FrameCheck::Compute(std::span<const std::uint8_t> frame) const {
    return ~hvxwnds::Crc32Update(table_, 0xFFFFFFFF, frame);
}

void FrameCheck::Append(std::vector<std::uint8_t>& frame) const {
    const std::uint32_t fcs = Compute(frame);
    for (int i = 0; i < 4; ++i) {
        frame.push_back(static_cast<std::uint8_t>(fcs >> (8 * i)));
    }
}

bool FrameCheck::Check(std::span<const std::uint8_t> frame_with_fcs) const {
    // A frame of exactly four bytes passes this test and is checked as the FCS of empty data.
    if (frame_with_fcs.size() < kFcsLength) {
        return false;
    }
    const std::size_t length = frame_with_fcs.size() - kFcsLength;
    std::uint32_t sent = 0;
    for (int i = 0; i < 4; ++i) {
        sent |= static_cast<std::uint32_t>(frame_with_fcs[length + i]) << (8 * i);
    }
    return Compute(frame_with_fcs.first(length)) == sent;
}

}  // namespace hvw::air
