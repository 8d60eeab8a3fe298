/*
 * Keeps a list of claimed port ranges and one of memory windows, and checks each access against
 * them before the bus decodes it. An access goes through ClaimedPort or MappedMemory, which yield
 * the device, region and offset to use, or nothing. Reads then fall back to all ones and writes
 * are dropped. Claims carry the adapter that made them, which matters for release and for Held,
 * but an access carries no handle and is accepted if it falls in the claim of any adapter. Window
 * addresses are invented here from a running counter, and PhysicalOf translates them back.
 */
#include "io_space.h"

#include <algorithm>
#include <cstdio>

#include "bus/bus.h"

namespace hvw::ndis {
namespace {

// Window addresses advance in steps of 64 KB, so each window starts on a fresh granule.
constexpr ULONG kMappingGranule = 0x10000;
constexpr USHORT kFloatingWord = 0xFFFF;
constexpr UCHAR kFloatingByte = 0xFF;

std::string Hex(ULONGLONG value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// The lower bound is tested first because the unsigned subtraction would wrap for a smaller value.
// Comparing the difference avoids computing first + count. With first 0x300 and count 0x20, 0x31F
// is inside and 0x320 is not.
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

// Refuses an empty range and one that overlaps an existing claim, including a claim of the same
// adapter.
NDIS_STATUS IoSpace::RegisterPorts(NDIS_HANDLE adapter, ULONG first, ULONG count) {
    if (count == 0) {
        return NDIS_STATUS_FAILURE;
    }
    for (const PortRange& range : ports_) {
        // Two half-open ranges overlap when each starts before the other ends. 0x310+0x20
        // conflicts with 0x300+0x20, while 0x320+0x10 only touches it and is accepted.
        if (first < range.first + range.count && range.first < first + count) {
            return NDIS_STATUS_RESOURCE_CONFLICT;
        }
    }
    ports_.push_back({adapter, first, count});
    return NDIS_STATUS_SUCCESS;
}

// A range is released only as a whole: giving back half of a registration matches nothing and
// returns false.
bool IoSpace::DeregisterPorts(NDIS_HANDLE adapter, ULONG first, ULONG count) {
    return EraseFirst(ports_, [&](const PortRange& range) {
        return range.adapter == adapter && range.first == first && range.count == count;
    });
}

NDIS_STATUS IoSpace::Map(NDIS_HANDLE adapter, ULONGLONG physical, ULONG length, ULONG* address) {
    // A zero length fails before the address is written, so the caller's value stays as it was.
    if (length == 0) {
        return NDIS_STATUS_FAILURE;
    }
    *address = next_address_;
    // The length is rounded up to whole granules: 0x1000 advances the counter by 0x10000, and
    // 0x10001 by 0x20000. The window keeps its exact length, so an access in the rounded-up tail
    // counts as unmapped.
    next_address_ += (length + kMappingGranule - 1) / kMappingGranule * kMappingGranule;
    windows_.push_back({adapter, *address, length, physical});
    return NDIS_STATUS_SUCCESS;
}

// Expects the length passed to Map, not the rounded one. The counter does not move back, so the
// freed address is not given to the next window.
bool IoSpace::Unmap(NDIS_HANDLE adapter, ULONG address, ULONG length) {
    return EraseFirst(windows_, [&](const Window& window) {
        return window.adapter == adapter && window.address == address && window.length == length;
    });
}

// Describes the claims as text for the verifier, with the start in hexadecimal and the size in
// decimal: 32 ports from 0x300 read "ports 0x300+32".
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
            // The distance into the window carries over to the physical side. If the window at
            // 0xE0010000 maps physical 0xD0000, address 0xE0010010 gives 0xD0010.
            return window.physical + (address - window.address);
        }
    }
    return std::nullopt;
}

// An empty result has two causes: an unclaimed port, which is complained about, and a claimed port
// that no device decodes, which passes silently.
std::optional<bus::Target> IoSpace::ClaimedPort(ULONG port, const char* access) const {
    if (!PortClaimed(port)) {
        complain_(std::string(access) + " of unclaimed port " + Hex(port));
        return std::nullopt;
    }
    return bus_.DecodePort(port);
}

std::optional<bus::Target> IoSpace::MappedMemory(ULONG address, const char* access) const {
    // The lookup goes from window address to physical address to device; only a failure of the
    // first step is a complaint.
    const std::optional<ULONGLONG> physical = PhysicalOf(address);
    if (!physical) {
        complain_(std::string(access) + " of unmapped address " + Hex(address));
        return std::nullopt;
    }
    return bus_.DecodeMemory(*physical);
}

// Goes through ClaimedPort, so the complaint for an unclaimed port is made before the all-ones
// value is returned.
USHORT IoSpace::ReadPort16(ULONG port) {
    const std::optional<bus::Target> target = ClaimedPort(port, "read");
    return target ? target->device->Read16(target->region, target->offset) : kFloatingWord;
}

UCHAR IoSpace::ReadPort8(ULONG port) {
    const std::optional<bus::Target> target = ClaimedPort(port, "read");
    return target ? target->device->Read8(target->region, target->offset) : kFloatingByte;
}

void IoSpace::WritePort16(ULONG port, USHORT value) {
    // With no target the value is discarded, and the driver gets no sign of it.
    if (const std::optional<bus::Target> target = ClaimedPort(port, "write")) {
        target->device->Write16(target->region, target->offset, value);
    }
}

void IoSpace::WritePort8(ULONG port, UCHAR value) {
    if (const std::optional<bus::Target> target = ClaimedPort(port, "write")) {
        target->device->Write8(target->region, target->offset, value);
    }
}

void IoSpace::ReadPortWords(ULONG port, USHORT* words, ULONG count) {
    if (const std::optional<bus::Target> target = ClaimedPort(port, "read")) {
        // Each word uses the same region and offset: the port does not advance, only the buffer
        // does.
        target->device->Read16Words(target->region, target->offset, words, count);
        return;
    }
    // Fills the whole buffer, so the caller does not mistake its old contents for data from the
    // device.
    std::fill_n(words, count, kFloatingWord);
}

void IoSpace::WritePortWords(ULONG port, const USHORT* words, ULONG count) {
    if (const std::optional<bus::Target> target = ClaimedPort(port, "write")) {
        target->device->Write16Words(target->region, target->offset, words, count);
    }
}

USHORT IoSpace::ReadMemory16(ULONG address) {
    // MappedMemory takes the window address that Map handed out; a raw physical address is
    // normally outside every window and draws a complaint.
    const std::optional<bus::Target> target = MappedMemory(address, "read");
    return target ? target->device->Read16(target->region, target->offset) : kFloatingWord;
}

UCHAR IoSpace::ReadMemory8(ULONG address) {
    const std::optional<bus::Target> target = MappedMemory(address, "read");
    return target ? target->device->Read8(target->region, target->offset) : kFloatingByte;
}

void IoSpace::WriteMemory16(ULONG address, USHORT value) {
    // The device sees a region and offset just as for a port write, so it need not know of
    // windows.
    if (const std::optional<bus::Target> target = MappedMemory(address, "write")) {
        target->device->Write16(target->region, target->offset, value);
    }
}

void IoSpace::WriteMemory8(ULONG address, UCHAR value) {
    if (const std::optional<bus::Target> target = MappedMemory(address, "write")) {
        target->device->Write8(target->region, target->offset, value);
    }
}

}  // namespace hvw::ndis
