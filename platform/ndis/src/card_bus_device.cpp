/*
 * Presents an emulated card to the bus as numbered regions, PCI configuration space and an
 * interrupt line. The card's attachment decides which regions exist, and an access is then routed
 * by region number to attribute memory, to the spread register window or to plain ports. The state
 * itself lives in the card; this layer only translates offsets and widths.
 */
#include "ndis/card_bus_device.h"

#include <optional>

#include "card/mac_controller.h"
#include "card_identity.h"
#include "mac_registers.h"

namespace hvw::ndis {
namespace {

constexpr std::uint16_t kFloatingWord = 0xFFFF;
constexpr std::uint8_t kFloatingByte = 0xFF;

// A memory-mapped controller spreads its registers at twice their port offsets; a byte at an
// odd address is the high byte of the register below it.
std::optional<std::uint16_t> RegisterOfWindowByte(std::uint32_t offset) {
    // Past the register file nothing answers: callers read all ones there and drop writes.
    if (offset >= REG_FILE_WINDOW_BYTES) {
        return std::nullopt;
    }
    // Window offset 4 becomes port offset 2, and offset 5, the high byte of the same register,
    // becomes 3.
    return static_cast<std::uint16_t>((offset & ~1u) / 2 + (offset & 1));
}

}  // namespace

// The position in this list is the region number that the accessors receive, so the order must
// agree with IsAttributeMemory and IsRegisterWindow.
std::vector<bus::Region> CardBusDevice::Regions() const {
    switch (card_.Profile().Attachment()) {
        case card::CardAttachment::kBridge:
            return {{bus::RegionKind::kIoPorts, REG_FILE_PORTS},
                    {bus::RegionKind::kMemory, ATTRIBUTE_MEMORY_BYTES}};
        case card::CardAttachment::kMemoryMapped:
            return {{bus::RegionKind::kMemory, card::kRegisterWindowBytes}};
        case card::CardAttachment::kIoPorts:
            break;
    }
    return {{bus::RegionKind::kIoPorts, REG_FILE_PORTS}};
}

// The number alone is enough, since a second region is listed only for a bridge.
bool CardBusDevice::IsAttributeMemory(std::size_t region) const {
    return region == 1;
}

bool CardBusDevice::IsRegisterWindow(std::size_t region) const {
    return region == 0 && card_.Profile().Attachment() == card::CardAttachment::kMemoryMapped;
}

std::uint16_t CardBusDevice::Read16(std::size_t region, std::uint32_t offset) {
    if (IsAttributeMemory(region)) {
        // Attribute memory is accessed by the byte, so a word is two reads with the low byte
        // first; Write16 splits its value the same way.
        return static_cast<std::uint16_t>(card_.ReadAttribute(offset) |
                                          card_.ReadAttribute(offset + 1) << 8);
    }
    if (IsRegisterWindow(region)) {
        const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset);
        return reg ? card_.ReadRegister(*reg) : kFloatingWord;
    }
    return card_.ReadRegister(static_cast<std::uint16_t>(offset));
}

std::uint8_t CardBusDevice::Read8(std::size_t region, std::uint32_t offset) {
    if (IsAttributeMemory(region)) {
        return card_.ReadAttribute(offset);
    }
    if (IsRegisterWindow(region)) {
        const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset);
        return reg ? card_.ReadRegister8(*reg) : kFloatingByte;
    }
    return card_.ReadRegister8(static_cast<std::uint16_t>(offset));
}

void CardBusDevice::Write16(std::size_t region, std::uint32_t offset, std::uint16_t value) {
    if (IsAttributeMemory(region)) {
        card_.WriteAttribute(offset, static_cast<std::uint8_t>(value));
        card_.WriteAttribute(offset + 1, static_cast<std::uint8_t>(value >> 8));
    } else if (IsRegisterWindow(region)) {
        if (const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset)) {
            card_.WriteRegister(*reg, value);
        }
    } else {
        card_.WriteRegister(static_cast<std::uint16_t>(offset), value);
    }
}

void CardBusDevice::Write8(std::size_t region, std::uint32_t offset, std::uint8_t value) {
    if (IsAttributeMemory(region)) {
        card_.WriteAttribute(offset, value);
    } else if (IsRegisterWindow(region)) {
        if (const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset)) {
            card_.WriteRegister8(*reg, value);
        }
    } else {
        card_.WriteRegister8(static_cast<std::uint16_t>(offset), value);
    }
}

std::uint32_t CardBusDevice::ReadConfig(std::uint32_t offset, void* buffer, std::uint32_t length) {
    // A card on another bus has no PCI configuration space: the answer is 0 and the buffer stays
    // untouched.
    return card_.Profile().bus == card::CardBus::kPci ? card_.ReadPciConfig(offset, buffer, length)
                                                      : 0;
}

std::uint32_t CardBusDevice::WriteConfig(std::uint32_t offset, const void* buffer,
                                         std::uint32_t length) {
    return card_.Profile().bus == card::CardBus::kPci ? card_.WritePciConfig(offset, buffer, length)
                                                      : 0;
}

bool CardBusDevice::InterruptAsserted() const {
    return card_.InterruptAsserted();
}

void CardBusDevice::SetInterruptListener(std::function<void()> listener) {
    // An empty listener is passed on as null. Wrapped in the lambda below it would look like a
    // real one and throw when called.
    if (!listener) {
        card_.SetInterruptListener(nullptr);
        return;
    }
    // The card's bool argument is dropped, so a listener that needs the line's level has to ask
    // InterruptAsserted.
    card_.SetInterruptListener([listener = std::move(listener)](bool) { listener(); });
}

// Carries the profile's resources over unchanged; a bus that is neither ISA nor PCMCIA is placed
// as PCI.
bus::Placement PlacementOf(const card::CardProfile& profile) {
    bus::BusKind kind = bus::BusKind::kPci;
    if (profile.bus == card::CardBus::kIsa) {
        kind = bus::BusKind::kIsa;
    } else if (profile.bus == card::CardBus::kPcmcia) {
        kind = bus::BusKind::kPcCard;
    }
    return {kind, profile.io_base, profile.memory_base, profile.interrupt_line};
}

}  // namespace hvw::ndis
