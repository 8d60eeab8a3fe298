/*
 * Joins the fragments of an MSDU into one frame. Each transmitter has at most one partial frame,
 * and its fragments must arrive in order; the last one, without the more-fragments flag, releases
 * the whole.
 */
#include "air/reassembly.h"

namespace hvw::air {
namespace {

constexpr std::size_t kMaxMsduBody = 2304;
constexpr std::uint16_t kFragmentBits = 0x000F;

}  // namespace

bool IsFragment(const MacHeader& header) {
    return (header.control.flags & fc_flag::kMoreFragments) != 0 ||
           (header.sequence_control & kFragmentBits) != 0;
}

std::optional<std::vector<std::uint8_t>> Reassembly::Add(const FrameView& fragment,
                                                         std::span<const std::uint8_t> raw) {
    const MacHeader& header = fragment.header;
    const auto number = static_cast<std::uint8_t>(header.sequence_control & kFragmentBits);
    const auto sequence = static_cast<std::uint16_t>(header.sequence_control >> 4);
    const std::size_t header_length = raw.size() - fragment.body.size();
    if (number == 0) {
        // Fragment 0 replaces whatever unfinished frame this transmitter had. Its header becomes
        // that of the joined frame, minus the more-fragments flag, since the result is no longer a
        // fragment.
        Partial& started = partial_[header.address2];
        started = Partial{sequence, 0, {raw.begin(), raw.begin() + header_length}};
        started.frame[kFlagsOffset] &= static_cast<std::uint8_t>(~fc_flag::kMoreFragments);
    }
    const auto held = partial_.find(header.address2);
    if (held == partial_.end()) {
        return std::nullopt;
    }
    Partial& partial = held->second;
    if (partial.sequence != sequence || number < partial.next_fragment) {
        return std::nullopt;  // a stray piece of another MSDU, or one already taken
    }
    const std::size_t body_so_far = partial.frame.size() - header_length;
    // A gap cannot be filled later, so the partial frame is discarded: with fragment 1 expected,
    // fragment 2 ends it. Later pieces then find no entry and are ignored until a new fragment 0.
    if (number > partial.next_fragment || body_so_far + fragment.body.size() > kMaxMsduBody) {
        partial_.erase(held);
        return std::nullopt;
    }
    partial.frame.insert(partial.frame.end(), fragment.body.begin(), fragment.body.end());
    ++partial.next_fragment;
    if ((header.control.flags & fc_flag::kMoreFragments) != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> whole = std::move(partial.frame);
    partial_.erase(held);
    return whole;
}

}  // namespace hvw::air
