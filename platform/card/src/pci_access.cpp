/*
 * Reads and writes PCI configuration space byte by byte, clips each request to the end of the
 * space, applies the fault knobs and returns the resulting count.
 */
#include <algorithm>

#include "card/mac_controller.h"

namespace hvw::card {

std::uint32_t MacController::ReadPciConfig(std::uint32_t offset, void* buffer,
                                           std::uint32_t length) {
    // The offset is tested first because the unsigned subtraction would wrap past the end. Four
    // bytes asked for two before the end give a count of 2.
    std::uint32_t count =
        offset >= kPciConfigBytes ? 0 : std::min(length, kPciConfigBytes - offset);
    if (faults_.pci_read_limit) {
        count = std::min(count, *faults_.pci_read_limit);
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        // A removed card reads as all ones, and the count stays the same.
        bytes[i] = faults_.card_removed ? 0xFF : pci_.Read(offset + i);
    }
    return count;
}

std::uint32_t MacController::WritePciConfig(std::uint32_t offset, const void* buffer,
                                            std::uint32_t length) {
    const std::uint32_t count =
        offset >= kPciConfigBytes ? 0 : std::min(length, kPciConfigBytes - offset);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    for (std::uint32_t i = 0; i < count && !faults_.card_removed; ++i) {
        pci_.Write(offset + i, bytes[i]);
    }
    return count;
}

}  // namespace hvw::card
