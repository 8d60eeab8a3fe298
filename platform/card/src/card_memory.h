#pragma once

// Card memory: the RAM that holds the download buffer and the non-volatile memory of the
// profile's generation (card/card_memory_map.h). The auxiliary port's first window shows both,
// the non-volatile memory at its generation's read view; its second window shows only the
// non-volatile memory, by the address's low 17 bits. Programming writes the non-volatile memory
// by its own addresses. Nothing else decodes: reads give 0xFF, writes vanish, and the port's
// writes into the non-volatile memory vanish too (only programming changes it).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "card/card_memory_map.h"
#include "card/card_profile.h"

namespace hvw::card {

class CardMemory {
  public:
    explicit CardMemory(const CardProfile& profile);

    // The port's view through address lines `lines` (a mask); `second_window` as offset bit 12.
    std::uint8_t ReadPort(std::uint32_t address, bool second_window, std::uint32_t lines) const;
    void WritePort(std::uint32_t address, bool second_window, std::uint32_t lines,
                   std::uint8_t value);

    // Programming, by the non-volatile memory's own addresses.
    bool HoldsFlash(std::uint32_t address, std::uint32_t bytes) const;
    void Program(std::uint32_t address, std::span<const std::uint8_t> bytes);
    std::uint8_t ReadRam(std::uint32_t address) const;

    // The test door: bit 31 names the second window; other addresses are the non-volatile
    // memory's own, or what the port's first window decodes with every address line.
    std::vector<std::uint8_t> Inspect(std::uint32_t address, std::uint32_t bytes) const;
    void Preset(std::uint32_t address, std::span<const std::uint8_t> bytes);

  private:
    // One byte of RAM or of the non-volatile memory.
    struct Place {
        bool flash = false;
        std::uint32_t index = 0;
    };

    std::optional<Place> PortPlace(std::uint32_t address, bool second_window,
                                   std::uint32_t lines) const;
    std::optional<Place> DoorPlace(std::uint32_t address) const;
    std::uint8_t& At(Place place) { return place.flash ? flash_[place.index] : ram_[place.index]; }
    std::uint8_t At(Place place) const {
        return place.flash ? flash_[place.index] : ram_[place.index];
    }

    const FlashLayout& layout_;
    std::vector<std::uint8_t> ram_;
    std::vector<std::uint8_t> flash_;
};

}  // namespace hvw::card
