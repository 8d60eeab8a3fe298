#pragma once

// The adapter's 256-byte PCI configuration header. A bridge offers the card's attribute memory at
// BAR2 and the controller's I/O ports at BAR3; a memory-mapped controller offers its register
// window at BAR0. BARs answer the usual sizing writes (all ones, then read the size mask); the
// command register and the interrupt line are writable; everything else is read-only.

#include <array>
#include <cstdint>

#include "card/card_profile.h"

namespace hvw::card {

inline constexpr std::uint32_t kPciConfigBytes = 256;

class PciConfigSpace {
  public:
    explicit PciConfigSpace(const CardProfile& profile);

    std::uint8_t Read(std::uint32_t offset) const;
    void Write(std::uint32_t offset, std::uint8_t value);

  private:
    struct Bar {
        std::uint32_t offset = 0;  // 0x10 + 4 * index
        std::uint32_t size = 0;    // 0 = not implemented
        std::uint32_t flags = 0;   // low bits: 1 = I/O space
    };

    void StoreDword(std::uint32_t offset, std::uint32_t value);
    const Bar* BarAt(std::uint32_t offset) const;
    void WriteBarByte(const Bar& bar, std::uint32_t offset, std::uint8_t value);

    std::array<std::uint8_t, kPciConfigBytes> bytes_{};
    std::array<Bar, 2> bars_{};
};

}  // namespace hvw::card
