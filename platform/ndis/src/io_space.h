#pragma once

// The machine's I/O ports and memory as the HAL routines reach them: the port ranges and memory
// windows that adapters claimed through NDIS, and the cards that decode the bus addresses behind
// them. An access outside every claimed range is a verifier complaint and reads all ones.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ndis/ndis_types.h"

namespace hvw::card {
class MacController;
}

namespace hvw::ndis {

class IoSpace {
  public:
    using Complaint = std::function<void(std::string)>;

    explicit IoSpace(Complaint complain) : complain_(std::move(complain)) {}

    void AddCard(hvw::card::MacController* card);

    NDIS_STATUS RegisterPorts(NDIS_HANDLE adapter, ULONG first, ULONG count);
    bool DeregisterPorts(NDIS_HANDLE adapter, ULONG first, ULONG count);
    NDIS_STATUS Map(NDIS_HANDLE adapter, ULONGLONG physical, ULONG length, ULONG* address);
    bool Unmap(NDIS_HANDLE adapter, ULONG address, ULONG length);
    std::vector<std::string> Held(NDIS_HANDLE adapter) const;

    USHORT ReadPort16(ULONG port);
    UCHAR ReadPort8(ULONG port);
    void WritePort16(ULONG port, USHORT value);
    void WritePort8(ULONG port, UCHAR value);
    USHORT ReadMemory16(ULONG address);
    UCHAR ReadMemory8(ULONG address);
    void WriteMemory16(ULONG address, USHORT value);
    void WriteMemory8(ULONG address, UCHAR value);

  private:
    struct PortRange {
        NDIS_HANDLE adapter = 0;
        ULONG first = 0;
        ULONG count = 0;
    };
    struct Window {
        NDIS_HANDLE adapter = 0;
        ULONG address = 0;
        ULONG length = 0;
        ULONGLONG physical = 0;
    };
    // Where a bus address lands on a card.
    struct PortTarget {
        hvw::card::MacController* card = nullptr;
        std::uint16_t offset = 0;
    };
    struct MemoryTarget {
        hvw::card::MacController* card = nullptr;
        ULONGLONG offset = 0;
        bool attribute_memory = false;
    };

    bool PortClaimed(ULONG port) const;
    std::optional<ULONGLONG> PhysicalOf(ULONG address) const;
    PortTarget DecodePort(ULONG port) const;
    MemoryTarget DecodeMemory(ULONGLONG physical) const;
    // The target of an access, or none (complained about) when the port is unclaimed or the
    // address unmapped.
    PortTarget ClaimedPort(ULONG port, const char* access) const;
    MemoryTarget MappedMemory(ULONG address, const char* access) const;

    Complaint complain_;
    std::vector<hvw::card::MacController*> cards_;
    std::vector<PortRange> ports_;
    std::vector<Window> windows_;
    ULONG next_address_ = 0xE0000000;
};

}  // namespace hvw::ndis
