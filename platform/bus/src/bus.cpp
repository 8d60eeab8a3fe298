/*
 * Keeps a table of slots, one per attached device, and answers address lookups by searching the
 * regions recorded there. A slot's id is its index, so Detach empties a slot instead of erasing it
 * and later ids stay valid. An interrupt change travels from the device through the callback
 * installed by Attach to whatever listener the slot holds at that moment.
 */
#include "bus/bus.h"

namespace hvw::bus {

// The callbacks held by the devices capture this bus, so they must go before it does.
Bus::~Bus() {
    for (SlotId id = 0; id < slots_.size(); ++id) {
        Detach(id);
    }
}

void Bus::Detach(SlotId id) {
    Slot& slot = slots_.at(id);
    if (slot.device) {
        slot.device->SetInterruptListener(nullptr);
    }
    slot.device = nullptr;
    slot.regions.clear();
}

bool Bus::InterruptAsserted(SlotId slot) const {
    const Device* device = DeviceAt(slot);
    return device && device->InterruptAsserted();
}

SlotId Bus::Attach(Device& device, Placement placement) {
    const SlotId id = slots_.size();
    Slot& slot = slots_.emplace_back();
    slot.device = &device;
    slot.placement = placement;
    std::uint64_t next_port = placement.io_base;
    std::uint64_t next_address = placement.memory_base;
    for (const Region& region : device.Regions()) {
        // A reference, so that the addition below moves the cursor of the region's own kind.
        std::uint64_t& next = region.kind == RegionKind::kIoPorts ? next_port : next_address;
        slot.regions.push_back({region.kind, next, region.length});
        next += region.length;
    }
    // Captures the id and not the slot, because a later Attach may reallocate slots_.
    device.SetInterruptListener([this, id] {
        if (const InterruptListener& listener = slots_[id].listener) {
            listener();
        }
    });
    return id;
}

std::vector<AssignedResource> Bus::Resources(SlotId id) const {
    const Slot& slot = slots_.at(id);
    std::vector<AssignedResource> resources;
    for (const MappedRegion& region : slot.regions) {
        const ResourceKind kind =
            region.kind == RegionKind::kIoPorts ? ResourceKind::kPorts : ResourceKind::kMemory;
        resources.push_back({kind, region.base, region.length, 0, false});
    }
    resources.push_back({ResourceKind::kInterrupt, 0, 0, slot.placement.interrupt_line,
                         slot.placement.kind != BusKind::kPci});
    return resources;
}

std::optional<Target> Bus::Decode(RegionKind kind, std::uint64_t address) const {
    for (SlotId id = 0; id < slots_.size(); ++id) {
        const std::vector<MappedRegion>& regions = slots_[id].regions;
        for (std::size_t r = 0; r < regions.size(); ++r) {
            const MappedRegion& region = regions[r];
            // Testing the lower bound first keeps the subtraction from wrapping, and subtracting
            // avoids an overflow in base + length. Where regions overlap, the lowest slot wins.
            if (region.kind == kind && address >= region.base &&
                address - region.base < region.length) {
                return Target{slots_[id].device, id, r,
                              static_cast<std::uint32_t>(address - region.base)};
            }
        }
    }
    return std::nullopt;
}

std::optional<Target> Bus::DecodePort(std::uint32_t port) const {
    return Decode(RegionKind::kIoPorts, port);
}

std::optional<Target> Bus::DecodeMemory(std::uint64_t physical) const {
    return Decode(RegionKind::kMemory, physical);
}

void Bus::SetInterruptListener(SlotId slot, InterruptListener listener) {
    slots_.at(slot).listener = std::move(listener);
}

}  // namespace hvw::bus
