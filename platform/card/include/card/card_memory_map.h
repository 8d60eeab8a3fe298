#pragma once

// Where things lie in card memory as the auxiliary port addresses it: the RAM that holds the
// download buffer, and the 128 KB of non-volatile memory per controller generation (firmware
// image, card information structure, production data). Addresses with bit 31 set name the
// port's second window, which shows the non-volatile memory itself.

#include <cstdint>

namespace hvw::card {

inline constexpr std::uint32_t kSecondWindow = 0x80000000;

inline constexpr std::uint32_t kRamStart = 0x020000;
inline constexpr std::uint32_t kRamBytes = 0x040000;

inline constexpr std::uint32_t kFlashBytes = 0x020000;

// Non-volatile memory of one generation, by the addresses programming targets. A generation 1
// controller reads it through the port at another place, `read_view` (the programming address
// with bits 17 and 18 cleared); generation 2 reads it where it is programmed.
struct FlashLayout {
    std::uint32_t image = 0;
    std::uint32_t card_information = 0;
    std::uint32_t production_data = 0;
    std::uint32_t read_view = 0;
};

inline constexpr FlashLayout kGeneration1Flash = {0x3E0000, 0x3EFE00, 0x3F0000, 0x380000};
inline constexpr FlashLayout kGeneration2Flash = {0x7E0000, 0x7EFE00, 0x7F0000, 0x7E0000};

// Generation 1 is its own; every other generation lays its memory out as generation 2.
constexpr const FlashLayout& FlashLayoutFor(std::uint16_t generation) {
    return generation == 1 ? kGeneration1Flash : kGeneration2Flash;
}

// The production data area holds at most this many bytes.
inline constexpr std::uint32_t kProductionDataBytes = 1024;

}  // namespace hvw::card
