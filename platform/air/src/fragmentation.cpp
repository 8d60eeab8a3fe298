/*
 * Cuts the body of a complete 802.11 frame into numbered pieces, each behind a copy of the frame's
 * header.
 */
#include "air/fragmentation.h"

#include <algorithm>

#include "air/frame_format.h"
#include "air/frames.h"

namespace hvw::air {

std::vector<std::vector<std::uint8_t>> Fragment(std::span<const std::uint8_t> frame,
                                                std::size_t max_body) {
    const auto header = frame.first(kHeaderLength);
    const auto body = frame.subspan(kHeaderLength);
    // Rounds up, so max_body must not be 0: 500 bytes at 220 give 719 / 220 = 3 pieces of 220, 220
    // and 60. An empty body still yields one frame.
    const std::size_t count = std::max<std::size_t>(1, (body.size() + max_body - 1) / max_body);
    std::vector<std::vector<std::uint8_t>> fragments;
    for (std::size_t number = 0; number < count; ++number) {
        std::vector<std::uint8_t> out(header.begin(), header.end());
        if (number + 1 < count) {
            out[kFlagsOffset] |= fc_flag::kMoreFragments;
        }
        out[kSequenceControlOffset] = static_cast<std::uint8_t>(number);
        out[kSequenceControlOffset + 1] = 0;
        const auto piece =
            body.subspan(number * max_body, std::min(max_body, body.size() - number * max_body));
        out.insert(out.end(), piece.begin(), piece.end());
        fragments.push_back(std::move(out));
    }
    return fragments;
}

}  // namespace hvw::air
