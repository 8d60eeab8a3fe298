/*
 * Turns each bus access, given as a region number and an offset, into a call on the register file
 * or the attribute memory. The constructor fixes the list of regions from the card's attachment,
 * and the position in that list is the region number the access methods expect. Each access looks
 * up its region, switches on how that region decodes and passes on a translated offset. Whatever
 * decodes to nothing reads as all ones and swallows writes. Configuration space and the interrupt
 * line bypass the regions and go directly to their own objects.
 */
#include "card_bus_device.h"

#include <algorithm>
#include <optional>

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
    // The low bit is split off before halving and added back, so window offset 8 reaches port
    // offset 4 and window offset 9 reaches port offset 5, the high byte of the same register.
    return static_cast<std::uint16_t>((offset & ~1u) / 2 + (offset & 1));
}

}  // namespace

// The layout is built once and not changed afterwards, so region numbers stay valid for the life
// of the device.
CardBusDevice::CardBusDevice(const CardProfile& profile, const FaultKnobs& faults,
                             RegisterFile& registers, AttributeMemory& attribute_memory,
                             PciConfigSpace& pci, EventRegisters& event_registers)
    : profile_(profile),
      faults_(faults),
      registers_(registers),
      attribute_memory_(attribute_memory),
      pci_(pci),
      event_registers_(event_registers) {
    const bus::Region ports = {bus::RegionKind::kIoPorts, REG_FILE_PORTS};
    switch (profile.Attachment()) {
        case CardAttachment::kBridge:
            // The order matters here: region 0 is the register ports and region 1 the attribute
            // memory.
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

// The regions are listed in layout order, so an index into this list can be handed back as the
// region argument of the access methods.
std::vector<bus::Region> CardBusDevice::Regions() const {
    std::vector<bus::Region> regions;
    for (const Layout& layout : layout_) {
        regions.push_back(layout.region);
    }
    return regions;
}

// Gives null for a region the card does not have; callers then return the floating value or drop
// the write.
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
            return registers_.Read(static_cast<std::uint16_t>(offset));
        case Decoding::kRegisterWindow: {
            const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset);
            // An offset past the register file has no register, so the read floats to 0xFFFF
            // without touching the register file.
            return reg ? registers_.Read(*reg) : kFloatingWord;
        }
        case Decoding::kAttributeMemory:
            // Two byte reads form the word, lower address in the low half. As odd addresses read
            // 0, a word read at an even offset within the card information holds its byte in the
            // low half and 0 in the high half.
            return static_cast<std::uint16_t>(attribute_memory_.Read(offset) |
                                              attribute_memory_.Read(offset + 1) << 8);
    }
    // Each decoding returns inside the switch, so control gets here only with a value outside the
    // enumeration.
    return kFloatingWord;
}

std::uint8_t CardBusDevice::Read8(std::size_t region, std::uint32_t offset) {
    const Layout* layout = LayoutOf(region);
    if (!layout) {
        return kFloatingByte;
    }
    switch (layout->decoding) {
        case Decoding::kRegisterPorts:
            return registers_.Read8(static_cast<std::uint16_t>(offset));
        case Decoding::kRegisterWindow: {
            const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset);
            return reg ? registers_.Read8(*reg) : kFloatingByte;
        }
        case Decoding::kAttributeMemory:
            return attribute_memory_.Read(offset);
    }
    return kFloatingByte;
}

// Mirrors Read16, except that an access which decodes to nothing is dropped.
void CardBusDevice::Write16(std::size_t region, std::uint32_t offset, std::uint16_t value) {
    const Layout* layout = LayoutOf(region);
    if (!layout) {
        return;
    }
    switch (layout->decoding) {
        case Decoding::kRegisterPorts:
            registers_.Write(static_cast<std::uint16_t>(offset), value);
            return;
        case Decoding::kRegisterWindow:
            if (const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset)) {
                registers_.Write(*reg, value);
            }
            return;
        case Decoding::kAttributeMemory:
            // The word goes out as two separate byte writes. Attribute memory takes only the one
            // at the configuration option register, so a word written at that offset stores its
            // low byte there and the high byte is lost.
            attribute_memory_.Write(offset, static_cast<std::uint8_t>(value));
            attribute_memory_.Write(offset + 1, static_cast<std::uint8_t>(value >> 8));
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
            registers_.Write8(static_cast<std::uint16_t>(offset), value);
            return;
        case Decoding::kRegisterWindow:
            if (const std::optional<std::uint16_t> reg = RegisterOfWindowByte(offset)) {
                registers_.Write8(*reg, value);
            }
            return;
        // Byte accesses need no splitting here, since attribute memory is itself addressed by
        // bytes.
        case Decoding::kAttributeMemory:
            attribute_memory_.Write(offset, value);
            return;
    }
}

// Off PCI there is no configuration space to reach. Transfers stop at its end (and reads at
// FaultKnobs::pci_read_limit); a removed card reads all ones and drops writes.
std::uint32_t CardBusDevice::ReadConfig(std::uint32_t offset, void* buffer, std::uint32_t length) {
    if (profile_.bus != CardBus::kPci) {
        return 0;
    }
    // Testing the offset first keeps the subtraction from wrapping. A request for 16 bytes that
    // starts 4 bytes before the end gives a count of 4, and one starting at or past the end gives
    // 0.
    std::uint32_t count =
        offset >= kPciConfigBytes ? 0 : std::min(length, kPciConfigBytes - offset);
    // The fault can only shorten the transfer, and the caller sees it through the smaller count
    // returned.
    if (faults_.pci_read_limit) {
        count = std::min(count, *faults_.pci_read_limit);
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Removal changes the data and not the count: the caller still gets its full number of
        // bytes, all 0xFF.
        bytes[i] = faults_.card_removed ? 0xFF : pci_.Read(offset + i);
    }
    return count;
}

std::uint32_t CardBusDevice::WriteConfig(std::uint32_t offset, const void* buffer,
                                         std::uint32_t length) {
    if (profile_.bus != CardBus::kPci) {
        return 0;
    }
    // Clamped to the end of the space as in ReadConfig, but the read limit plays no part in
    // writes.
    const std::uint32_t count =
        offset >= kPciConfigBytes ? 0 : std::min(length, kPciConfigBytes - offset);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // With the card removed the loop does not run, yet the count returned is the same as for a
    // card that is present.
    for (std::uint32_t i = 0; i < count && !faults_.card_removed; ++i) {
        pci_.Write(offset + i, bytes[i]);
    }
    return count;
}

// The line's level is asked of the event registers each time, so no copy here can fall out of step
// with them.
bool CardBusDevice::InterruptAsserted() const {
    return event_registers_.LineAsserted();
}

void CardBusDevice::SetInterruptListener(std::function<void()> listener) {
    event_registers_.SetBusListener(std::move(listener));
}

}  // namespace hvw::card
