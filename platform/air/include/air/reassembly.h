// Joining the fragments of unicast MSDUs again, as a receiving MAC does, per transmitter: the
// fragments of one sequence number must come in order from fragment 0, and one that is missing
// loses that MSDU only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "air/frames.h"

namespace hvw::air {

// Anything with More Fragments set or a fragment number other than 0.
bool IsFragment(const MacHeader& header);

class Reassembly {
  public:
    // Takes one fragment (header and body, without FCS, unprotected). When it completes its MSDU
    // the whole frame comes back: the first fragment's header with More Fragments cleared, then
    // every body in order. Nothing while more are awaited; a gap in the fragment numbers or a
    // body past the largest MSDU drops the fragments held, while a piece of another MSDU or a
    // repeat of one already taken is passed over.
    std::optional<std::vector<std::uint8_t>> Add(const FrameView& fragment,
                                                 std::span<const std::uint8_t> raw);

  private:
    struct Partial {
        std::uint16_t sequence = 0;  // sequence number, without the fragment number
        std::uint8_t next_fragment = 0;
        std::vector<std::uint8_t> frame;  // the header, then the bodies so far
    };

    std::map<MacAddress, Partial> partial_;
};

}  // namespace hvw::air
