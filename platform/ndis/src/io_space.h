#pragma once

// The machine's I/O ports and memory as the HAL routines reach them: the port ranges and memory
// windows that adapters claimed through NDIS, in front of the bus that decodes the addresses. An
// access outside every claimed range is a verifier complaint; it, and a claimed address that no
// device decodes, reads all ones.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ndis/ndis_types.h"

namespace hvw::bus {
class Bus;
struct Target;
}  // namespace hvw::bus

namespace hvw::ndis {

class IoSpace {
  public:
    using Complaint = std::function<void(std::string)>;

    IoSpace(const bus::Bus& bus, Complaint complain) : bus_(bus), complain_(std::move(complain)) {}

    NDIS_STATUS RegisterPorts(NDIS_HANDLE adapter, ULONG first, ULONG count);
    bool DeregisterPorts(NDIS_HANDLE adapter, ULONG first, ULONG count);
    NDIS_STATUS Map(NDIS_HANDLE adapter, ULONGLONG physical, ULONG length, ULONG* address);
    bool Unmap(NDIS_HANDLE adapter, ULONG address, ULONG length);
    std::vector<std::string> Held(NDIS_HANDLE adapter) const;

    USHORT ReadPort16(ULONG port);
    UCHAR ReadPort8(ULONG port);
    void WritePort16(ULONG port, USHORT value);
    void WritePort8(ULONG port, UCHAR value);
    // A string of words through one port, decoded once.
    void ReadPortWords(ULONG port, USHORT* words, ULONG count);
    void WritePortWords(ULONG port, const USHORT* words, ULONG count);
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

    bool PortClaimed(ULONG port) const;
    std::optional<ULONGLONG> PhysicalOf(ULONG address) const;
    // The target of an access, or none when nothing decodes it (complained about when the port
    // is unclaimed or the address unmapped).
    std::optional<bus::Target> ClaimedPort(ULONG port, const char* access) const;
    std::optional<bus::Target> MappedMemory(ULONG address, const char* access) const;

    const bus::Bus& bus_;
    Complaint complain_;
    std::vector<PortRange> ports_;
    std::vector<Window> windows_;
    ULONG next_address_ = 0xE0000000;
};

}  // namespace hvw::ndis
