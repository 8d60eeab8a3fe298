#include "io_space.h"

#include <algorithm>
#include <cstdio>

#include "card/mac_controller.h"
#include "card_identity.h"
#include "mac_registers.h"

namespace hvw::ndis {
namespace {

constexpr ULONG kMappingGranule = 0x10000;
constexpr USHORT kFloatingWord = 0xFFFF;
constexpr UCHAR kFloatingByte = 0xFF;

std::string Hex(ULONGLONG value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

bool Within(ULONGLONG value, ULONGLONG first, ULONGLONG count) {
    return value >= first && value - first < count;
}

// Removes the first element that matches; false when none does.
template <typename Element, typename Matches>
bool EraseFirst(std::vector<Element>& elements, Matches matches) {
    const auto found = std::find_if(elements.begin(), elements.end(), matches);
    if (found == elements.end()) {
        return false;
    }
    elements.erase(found);
    return true;
}

}  // namespace

void IoSpace::AddCard(hvw::card::MacController* card) {
    cards_.push_back(card);
}

NDIS_STATUS IoSpace::RegisterPorts(NDIS_HANDLE adapter, ULONG first, ULONG count) {
    if (count == 0) {
        return NDIS_STATUS_FAILURE;
    }
    for (const PortRange& range : ports_) {
        if (first < range.first + range.count && range.first < first + count) {
            return NDIS_STATUS_RESOURCE_CONFLICT;
        }
    }
    ports_.push_back({adapter, first, count});
    return NDIS_STATUS_SUCCESS;
}

bool IoSpace::DeregisterPorts(NDIS_HANDLE adapter, ULONG first, ULONG count) {
    return EraseFirst(ports_, [&](const PortRange& range) {
        return range.adapter == adapter && range.first == first && range.count == count;
    });
}

NDIS_STATUS IoSpace::Map(NDIS_HANDLE adapter, ULONGLONG physical, ULONG length, ULONG* address) {
    if (length == 0) {
        return NDIS_STATUS_FAILURE;
    }
    *address = next_address_;
    next_address_ += (length + kMappingGranule - 1) / kMappingGranule * kMappingGranule;
    windows_.push_back({adapter, *address, length, physical});
    return NDIS_STATUS_SUCCESS;
}

bool IoSpace::Unmap(NDIS_HANDLE adapter, ULONG address, ULONG length) {
    return EraseFirst(windows_, [&](const Window& window) {
        return window.adapter == adapter && window.address == address && window.length == length;
    });
}

std::vector<std::string> IoSpace::Held(NDIS_HANDLE adapter) const {
    std::vector<std::string> held;
    for (const PortRange& range : ports_) {
        if (range.adapter == adapter) {
            held.push_back("ports " + Hex(range.first) + "+" + std::to_string(range.count));
        }
    }
    for (const Window& window : windows_) {
        if (window.adapter == adapter) {
            held.push_back("mapping of " + Hex(window.physical) + "+" +
                           std::to_string(window.length));
        }
    }
    return held;
}

bool IoSpace::PortClaimed(ULONG port) const {
    return std::any_of(ports_.begin(), ports_.end(), [&](const PortRange& range) {
        return Within(port, range.first, range.count);
    });
}

std::optional<ULONGLONG> IoSpace::PhysicalOf(ULONG address) const {
    for (const Window& window : windows_) {
        if (Within(address, window.address, window.length)) {
            return window.physical + (address - window.address);
        }
    }
    return std::nullopt;
}

IoSpace::PortTarget IoSpace::DecodePort(ULONG port) const {
    for (hvw::card::MacController* card : cards_) {
        const hvw::card::CardProfile& profile = card->Profile();
        if (profile.Attachment() != hvw::card::CardAttachment::kMemoryMapped &&
            Within(port, profile.io_base, REG_FILE_PORTS)) {
            return {card, static_cast<std::uint16_t>(port - profile.io_base)};
        }
    }
    return {};
}

// A memory-mapped controller spreads its registers at twice their port offsets; a byte at an
// odd address is the high byte of the register below it.
IoSpace::MemoryTarget IoSpace::DecodeMemory(ULONGLONG physical) const {
    for (hvw::card::MacController* card : cards_) {
        const hvw::card::CardProfile& profile = card->Profile();
        switch (profile.Attachment()) {
            case hvw::card::CardAttachment::kMemoryMapped:
                if (Within(physical, profile.memory_base, hvw::card::kRegisterWindowBytes)) {
                    return {card, physical - profile.memory_base, false};
                }
                break;
            case hvw::card::CardAttachment::kBridge:
                if (Within(physical, profile.memory_base, ATTRIBUTE_MEMORY_BYTES)) {
                    return {card, physical - profile.memory_base, true};
                }
                break;
            case hvw::card::CardAttachment::kIoPorts:
                break;
        }
    }
    return {};
}

IoSpace::PortTarget IoSpace::ClaimedPort(ULONG port, const char* access) const {
    if (!PortClaimed(port)) {
        complain_(std::string(access) + " of unclaimed port " + Hex(port));
        return {};
    }
    return DecodePort(port);
}

IoSpace::MemoryTarget IoSpace::MappedMemory(ULONG address, const char* access) const {
    const std::optional<ULONGLONG> physical = PhysicalOf(address);
    if (!physical) {
        complain_(std::string(access) + " of unmapped address " + Hex(address));
        return {};
    }
    return DecodeMemory(*physical);
}

USHORT IoSpace::ReadPort16(ULONG port) {
    const PortTarget target = ClaimedPort(port, "read");
    return target.card ? target.card->ReadRegister(target.offset) : kFloatingWord;
}

UCHAR IoSpace::ReadPort8(ULONG port) {
    const PortTarget target = ClaimedPort(port, "read");
    return target.card ? target.card->ReadRegister8(target.offset) : kFloatingByte;
}

void IoSpace::WritePort16(ULONG port, USHORT value) {
    if (const PortTarget target = ClaimedPort(port, "write"); target.card) {
        target.card->WriteRegister(target.offset, value);
    }
}

void IoSpace::WritePort8(ULONG port, UCHAR value) {
    if (const PortTarget target = ClaimedPort(port, "write"); target.card) {
        target.card->WriteRegister8(target.offset, value);
    }
}

namespace {

// Register offset of a byte of a memory-mapped register window.
std::optional<std::uint16_t> RegisterOfWindowByte(ULONGLONG offset) {
    if (offset >= REG_FILE_WINDOW_BYTES) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>((offset & ~1ull) / 2 + (offset & 1));
}

}  // namespace

UCHAR IoSpace::ReadMemory8(ULONG address) {
    const MemoryTarget target = MappedMemory(address, "read");
    if (!target.card) {
        return kFloatingByte;
    }
    if (target.attribute_memory) {
        return target.card->ReadAttribute(static_cast<std::uint32_t>(target.offset));
    }
    const std::optional<std::uint16_t> reg = RegisterOfWindowByte(target.offset);
    return reg ? target.card->ReadRegister8(*reg) : kFloatingByte;
}

USHORT IoSpace::ReadMemory16(ULONG address) {
    const MemoryTarget target = MappedMemory(address, "read");
    if (!target.card) {
        return kFloatingWord;
    }
    if (target.attribute_memory) {
        const auto offset = static_cast<std::uint32_t>(target.offset);
        return static_cast<USHORT>(target.card->ReadAttribute(offset) |
                                   target.card->ReadAttribute(offset + 1) << 8);
    }
    const std::optional<std::uint16_t> reg = RegisterOfWindowByte(target.offset);
    return reg ? target.card->ReadRegister(*reg) : kFloatingWord;
}

void IoSpace::WriteMemory8(ULONG address, UCHAR value) {
    const MemoryTarget target = MappedMemory(address, "write");
    if (!target.card) {
        return;
    }
    if (target.attribute_memory) {
        target.card->WriteAttribute(static_cast<std::uint32_t>(target.offset), value);
    } else if (const std::optional<std::uint16_t> reg = RegisterOfWindowByte(target.offset)) {
        target.card->WriteRegister8(*reg, value);
    }
}

void IoSpace::WriteMemory16(ULONG address, USHORT value) {
    const MemoryTarget target = MappedMemory(address, "write");
    if (!target.card) {
        return;
    }
    if (target.attribute_memory) {
        const auto offset = static_cast<std::uint32_t>(target.offset);
        target.card->WriteAttribute(offset, static_cast<std::uint8_t>(value));
        target.card->WriteAttribute(offset + 1, static_cast<std::uint8_t>(value >> 8));
    } else if (const std::optional<std::uint16_t> reg = RegisterOfWindowByte(target.offset)) {
        target.card->WriteRegister(*reg, value);
    }
}

}  // namespace hvw::ndis
