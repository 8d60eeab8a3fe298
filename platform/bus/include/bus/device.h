#pragma once

// What a device on the machine's bus offers, in the manner of a device emulator: address regions
// with read and write callbacks, a PCI configuration space and an interrupt line. The bus maps the
// regions at the resources it assigned; the device sees only region-relative offsets and never
// knows where it sits.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace hvw::bus {

enum class RegionKind { kIoPorts, kMemory };

struct Region {
    RegionKind kind = RegionKind::kIoPorts;
    std::uint32_t length = 0;  // bytes (ports for an I/O region)
};

class Device {
  public:
    virtual ~Device() = default;

    // The regions the device decodes; a region's number is its place in this list. The list is
    // fixed for the device's life.
    virtual std::vector<Region> Regions() const = 0;

    // Accesses `offset` bytes into region `region`; the bus passes only offsets inside it.
    virtual std::uint16_t Read16(std::size_t region, std::uint32_t offset) = 0;
    virtual std::uint8_t Read8(std::size_t region, std::uint32_t offset) = 0;
    virtual void Write16(std::size_t region, std::uint32_t offset, std::uint16_t value) = 0;
    virtual void Write8(std::size_t region, std::uint32_t offset, std::uint8_t value) = 0;
    // A string of 16-bit accesses to one offset, as rep insw and outsw make them; a device may
    // move them faster than one call each.
    virtual void Read16Words(std::size_t region, std::uint32_t offset, std::uint16_t* words,
                             std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            words[i] = Read16(region, offset);
        }
    }
    virtual void Write16Words(std::size_t region, std::uint32_t offset, const std::uint16_t* words,
                              std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            Write16(region, offset, words[i]);
        }
    }

    // PCI configuration space; both answer the bytes actually transferred (0 off PCI).
    virtual std::uint32_t ReadConfig(std::uint32_t offset, void* buffer, std::uint32_t length) = 0;
    virtual std::uint32_t WriteConfig(std::uint32_t offset, const void* buffer,
                                      std::uint32_t length) = 0;

    // The interrupt line's level as the device drives it now.
    virtual bool InterruptAsserted() const = 0;
    // Told, from inside the device's own state change, that the line may have moved. A listener
    // only schedules the sampling of the line; it never calls back into the device. Empty: none.
    virtual void SetInterruptListener(std::function<void()> listener) = 0;
};

}  // namespace hvw::bus
