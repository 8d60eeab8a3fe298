#pragma once

// A bridged card's attribute memory (byte offsets 0..1023): the card information at even
// addresses and the configuration option register at ATTRIBUTE_CONFIG_OPTION. Odd addresses and
// addresses past the card information read 0; past 1023, and everything while the card is
// removed, all ones.

#include <cstdint>

#include "card/card_profile.h"
#include "card/fault_knobs.h"

namespace hvw::card {

class AttributeMemory {
  public:
    AttributeMemory(const CardProfile& profile, const FaultKnobs& faults)
        : profile_(profile), faults_(faults) {}

    std::uint8_t Read(std::uint32_t offset) const;
    void Write(std::uint32_t offset, std::uint8_t value);

  private:
    const CardProfile& profile_;
    const FaultKnobs& faults_;
    std::uint8_t config_option_ = 0;
};

}  // namespace hvw::card
