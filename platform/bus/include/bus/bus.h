#pragma once

// The machine's expansion bus: devices attached at a placement the machine's firmware chose,
// their regions mapped into port and physical address space, the resources each slot was given,
// and the decoding of an address back to (device, region, offset).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "bus/device.h"

namespace hvw::bus {

enum class BusKind { kIsa, kPci, kPcCard };

// Where the firmware put a device: its first port, its first physical address and its line.
struct Placement {
    BusKind kind = BusKind::kPci;
    std::uint32_t io_base = 0;
    std::uint64_t memory_base = 0;
    std::uint32_t interrupt_line = 0;
};

using SlotId = std::size_t;

enum class ResourceKind { kPorts, kMemory, kInterrupt };

// One resource a slot was given, in the order a resource list reports them: the regions in
// their order, then the interrupt.
struct AssignedResource {
    ResourceKind kind = ResourceKind::kPorts;
    std::uint64_t start = 0;  // first port or physical address
    std::uint32_t length = 0;
    std::uint32_t line = 0;  // interrupts
    bool latched = false;    // interrupts: edge-triggered (ISA, PC Card) rather than level (PCI)
    friend bool operator==(const AssignedResource&, const AssignedResource&) = default;
};

// Where an address lands.
struct Target {
    Device* device = nullptr;
    SlotId slot = 0;
    std::size_t region = 0;
    std::uint32_t offset = 0;
};

class Bus {
  public:
    using InterruptListener = std::function<void()>;

    Bus() = default;
    ~Bus();  // detaches from every device's interrupt line
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // Each I/O region goes at the next free port from the placement's I/O base, each memory
    // region at the next free address from its memory base. The device must outlive the bus, or
    // be detached first.
    SlotId Attach(Device& device, Placement placement);
    // The slot stays taken but empty: nothing decodes to it and its line is no longer heard.
    void Detach(SlotId slot);

    // The slot's device; a detached slot has none.
    Device* DeviceAt(SlotId slot) const { return slots_.at(slot).device; }
    const Placement& PlacementOf(SlotId slot) const { return slots_.at(slot).placement; }
    std::vector<AssignedResource> Resources(SlotId slot) const;

    std::optional<Target> DecodePort(std::uint32_t port) const;
    std::optional<Target> DecodeMemory(std::uint64_t physical) const;

    bool InterruptAsserted(SlotId slot) const;
    std::uint32_t InterruptLine(SlotId slot) const { return PlacementOf(slot).interrupt_line; }
    // Told whenever the slot's device says its line may have moved; empty: nobody listens.
    void SetInterruptListener(SlotId slot, InterruptListener listener);

  private:
    struct MappedRegion {
        RegionKind kind = RegionKind::kIoPorts;
        std::uint64_t base = 0;
        std::uint32_t length = 0;
    };
    struct Slot {
        Device* device = nullptr;
        Placement placement;
        std::vector<MappedRegion> regions;
        InterruptListener listener;
    };

    std::optional<Target> Decode(RegionKind kind, std::uint64_t address) const;

    std::vector<Slot> slots_;
};

}  // namespace hvw::bus
