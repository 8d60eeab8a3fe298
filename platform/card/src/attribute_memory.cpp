#include "attribute_memory.h"

#include "card_identity.h"

namespace hvw::card {

std::uint8_t AttributeMemory::Read(std::uint32_t offset) const {
    if (faults_.card_removed || offset >= ATTRIBUTE_MEMORY_BYTES) {
        return 0xFF;
    }
    if (offset == ATTRIBUTE_CONFIG_OPTION) {
        return config_option_;
    }
    const std::size_t index = offset / 2;
    if (offset % 2 != 0 || index >= profile_.card_information.size()) {
        return 0;
    }
    return profile_.card_information[index];
}

// Only the configuration option register takes writes; its value does not gate the register file
// (the driver always configures the card before using it).
void AttributeMemory::Write(std::uint32_t offset, std::uint8_t value) {
    if (!faults_.card_removed && offset == ATTRIBUTE_CONFIG_OPTION &&
        !faults_.config_option_stuck) {
        config_option_ = value;
    }
}

}  // namespace hvw::card
