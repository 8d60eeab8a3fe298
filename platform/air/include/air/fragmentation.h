// 802.11 fragmentation of a unicast MSDU: every fragment repeats the header with its own
// fragment number, and all but the last have More Fragments set. The medium numbers the MSDU,
// giving every fragment after the first the same sequence number.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hvw::air {

// `frame` is a three-address frame without FCS; each fragment's body holds at most `max_body`
// bytes (at least one). A frame that fits is returned whole, numbered as fragment 0.
std::vector<std::vector<std::uint8_t>> Fragment(std::span<const std::uint8_t> frame,
                                                std::size_t max_body);

}  // namespace hvw::air
