#pragma once

// Where the card counts what happened on the air among the 32 words of its tally frame; the
// order is the 802.11 MAC counters' usual one.

#include <cstddef>

namespace hvw::card::tally {

inline constexpr std::size_t kTxUnicastFrames = 0;
inline constexpr std::size_t kTxMulticastFrames = 1;
inline constexpr std::size_t kTxUnicastOctets = 3;
inline constexpr std::size_t kTxMulticastOctets = 4;
inline constexpr std::size_t kTxSingleRetryFrames = 6;
inline constexpr std::size_t kTxMultipleRetryFrames = 7;
inline constexpr std::size_t kTxRetryLimitExceeded = 8;
inline constexpr std::size_t kTxDiscards = 9;
inline constexpr std::size_t kRxUnicastFrames = 10;
inline constexpr std::size_t kRxMulticastFrames = 11;
inline constexpr std::size_t kRxUnicastOctets = 13;
inline constexpr std::size_t kRxMulticastOctets = 14;
inline constexpr std::size_t kRxWepIcvErrors = 18;

}  // namespace hvw::card::tally
