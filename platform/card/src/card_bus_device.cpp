#include "card_bus_device.h"

#include <optional>

#include "card/mac_controller.h"
#include "card_identity.h"
#include "mac_registers.h"

namespace hvw::card {
namespace {

constexpr std::uint16_t kFloatingWord = 0xFFFF;
constexpr std::uint8_t kFloatingByte = 0xFF;

// A memory-mapped controller spreads its registers at twice their port offsets; a byte at an
// odd address is the high byte of the register below it. Past the register file the window
// decodes to nothing.
std::optional<std::uint16_t> RegisterOfWindowByte(std::uint32_t offset) {
    if (offset >= REG_FILE_WINDOW_BYTES) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>((offset & ~1u) / 2 + (offset & 1));
}

}  // namespace

CardBusDevice::CardBusDevice(MacController& card) : card_(card) {
    const bus::Region ports = {bus::RegionKind::kIoPorts, REG_FILE_PORTS};
    switch (card.Profile().Attachment()) {
        case CardAttachment::kBridge:
            layout_ = {
                {ports, Decoding::kRegisterPorts},
                {{bus::RegionKind::kMemory, ATTRIBUTE_MEMORY_BYTES}, Decoding::kAttributeMemory}};
            break;
        case CardAttachment::kMemoryMapped:
            layout_ = {
                {{bus::RegionKind::kMemory, kRegisterWindowBytes}, Decoding::kRegisterWindow}};
            break;
        case CardAttachment::kIoPorts:
            layout_ = {{ports, Decoding::kRegisterPorts}};
            break;
    }
}

std::vector<bus::Region> CardBusDevice::Regions() const {
    std::vector<bus::Region> regions;
    for (const Layout& layout : layout_) {
        regions.push_back(layout.region);
    }
    return regions;
}

const CardBusDevice::Layout* CardBusDevice::LayoutOf(std::size_t region) const {
    return region < layout_.size() ? &layout_[region] : nullptr;
}

std::uint16_t CardBusDevice::Read16(std::size_t region, std::uint32_t offset) {
    const Layout* layout = LayoutOf(region);
    if (!layout) {
        return kFloatingWord;
    }
    switch (layout->decoding) {
        case Decoding::kRegisterPorts:
            return card_.ReadRegister(static_cast<std::uint16_t>(offset));
        case Decoding::kRegisterWindow: {
            const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset);
            return reg ? card_.ReadRegister(*reg) : kFloatingWord;
        }
        case Decoding::kAttributeMemory:
            return static_cast<std::uint16_t>(card_.ReadAttribute(offset) |
                                              card_.ReadAttribute(offset + 1) << 8);
    }
    return kFloatingWord;
}

std::uint8_t CardBusDevice::Read8(std::size_t region, std::uint32_t offset) {
    const Layout* layout = LayoutOf(region);
    if (!layout) {
        return kFloatingByte;
    }
    switch (layout->decoding) {
        case Decoding::kRegisterPorts:
            return card_.ReadRegister8(static_cast<std::uint16_t>(offset));
        case Decoding::kRegisterWindow: {
            const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset);
            return reg ? card_.ReadRegister8(*reg) : kFloatingByte;
        }
        case Decoding::kAttributeMemory:
            return card_.ReadAttribute(offset);
    }
    return kFloatingByte;
}

void CardBusDevice::Write16(std::size_t region, std::uint32_t offset, std::uint16_t value) {
    const Layout* layout = LayoutOf(region);
    if (!layout) {
        return;
    }
    switch (layout->decoding) {
        case Decoding::kRegisterPorts:
            card_.WriteRegister(static_cast<std::uint16_t>(offset), value);
            return;
        case Decoding::kRegisterWindow:
            if (const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset)) {
                card_.WriteRegister(*reg, value);
            }
            return;
        case Decoding::kAttributeMemory:
            card_.WriteAttribute(offset, static_cast<std::uint8_t>(value));
            card_.WriteAttribute(offset + 1, static_cast<std::uint8_t>(value >> 8));
            return;
    }
}

void CardBusDevice::Write8(std::size_t region, std::uint32_t offset, std::uint8_t value) {
    const Layout* layout = LayoutOf(region);
    if (!layout) {
        return;
    }
    switch (layout->decoding) {
        case Decoding::kRegisterPorts:
            card_.WriteRegister8(static_cast<std::uint16_t>(offset), value);
            return;
        case Decoding::kRegisterWindow:
            if (const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset)) {
                card_.WriteRegister8(*reg, value);
            }
            return;
        case Decoding::kAttributeMemory:
            card_.WriteAttribute(offset, value);
            return;
    }
}

// Off PCI there is no configuration space to reach.
std::uint32_t CardBusDevice::ReadConfig(std::uint32_t offset, void* buffer, std::uint32_t length) {
    return card_.Profile().bus == CardBus::kPci ? card_.ReadPciConfig(offset, buffer, length) : 0;
}

std::uint32_t CardBusDevice::WriteConfig(std::uint32_t offset, const void* buffer,
                                         std::uint32_t length) {
    return card_.Profile().bus == CardBus::kPci ? card_.WritePciConfig(offset, buffer, length) : 0;
}

bool CardBusDevice::InterruptAsserted() const {
    return card_.InterruptAsserted();
}

void CardBusDevice::SetInterruptListener(std::function<void()> listener) {
    listener_ = std::move(listener);
}

void CardBusDevice::TellInterruptListener() const {
    if (listener_) {
        listener_();
    }
}

}  // namespace hvw::card
