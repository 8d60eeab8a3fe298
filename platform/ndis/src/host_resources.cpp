// The adapter's hardware resources as NDIS hands them to the miniport: the resource list, PCI
// configuration space, port ranges and memory windows.

#include <algorithm>
#include <cstring>

#include "host_internal.h"

namespace hvw::ndis {
namespace {

// NDIS_RESOURCE_LIST ends in a one-element descriptor array, so its size minus one descriptor is
// the length of the fields that precede the array.
constexpr ULONG kDescriptorBytes = sizeof(CM_PARTIAL_RESOURCE_DESCRIPTOR);
constexpr ULONG kResourceHeaderBytes = sizeof(NDIS_RESOURCE_LIST) - kDescriptorBytes;

}  // namespace

// Lists the adapter's resources in the host's own form. A list given in the adapter's description
// replaces the bus's assignment as a whole, even when it is empty; nothing is merged.
std::vector<ResourceDescriptor> Host::BusResources(const AdapterState& adapter) const {
    if (adapter.description.resources) {
        return *adapter.description.resources;
    }
    std::vector<ResourceDescriptor> resources;
    for (const bus::AssignedResource& assigned : bus_.Resources(adapter.description.slot)) {
        switch (assigned.kind) {
            // The initialisers run type, flags, start, length, level, vector. Ports and memory
            // leave the last two at zero.
            case bus::ResourceKind::kPorts:
                resources.push_back({CmResourceTypePort, 0, assigned.start, assigned.length, 0, 0});
                break;
            case bus::ResourceKind::kMemory:
                resources.push_back(
                    {CmResourceTypeMemory, 0, assigned.start, assigned.length, 0, 0});
                break;
            case bus::ResourceKind::kInterrupt:
                resources.push_back({CmResourceTypeInterrupt,
                                     assigned.latched ? CM_RESOURCE_INTERRUPT_LATCHED
                                                      : CM_RESOURCE_INTERRUPT_LEVEL_SENSITIVE,
                                     0, 0, assigned.line, assigned.line});
                break;
        }
    }
    return resources;
}

// Works as a two-step query: a caller with too small a buffer gets NDIS_STATUS_RESOURCES and the
// size it needs, allocates that much and asks again. The list is not touched before the size check
// passes, so the first call may come with a size of zero and no buffer.
NDIS_STATUS Host::QueryResources(NDIS_HANDLE configuration_context, NDIS_RESOURCE_LIST* list,
                                 UINT* size) {
    AdapterState* adapter = AdapterOfConfigurationContext(configuration_context);
    if (!adapter || knobs.fail_resource_query) {
        return NDIS_STATUS_FAILURE;
    }
    const std::vector<ResourceDescriptor> resources = BusResources(*adapter);
    // Room for at least one descriptor is demanded even when there are no resources, so an
    // accepted buffer holds a whole NDIS_RESOURCE_LIST. Three resources need the header plus three
    // descriptors; none needs the header plus one.
    const auto needed = static_cast<UINT>(
        kResourceHeaderBytes + kDescriptorBytes * std::max<std::size_t>(resources.size(), 1));
    if (*size < needed) {
        *size = needed;
        return NDIS_STATUS_RESOURCES;
    }
    *size = needed;
    // Only the bytes before the descriptor array are copied from this local, so Count may be zero
    // and the descriptors are left to the loop below.
    NDIS_RESOURCE_LIST header{};
    header.Version = 1;
    header.Revision = 1;
    header.Count = static_cast<ULONG>(resources.size());
    auto* bytes = reinterpret_cast<unsigned char*>(list);
    std::memcpy(bytes, &header, kResourceHeaderBytes);
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const ResourceDescriptor& resource = resources[i];
        CM_PARTIAL_RESOURCE_DESCRIPTOR descriptor{};
        descriptor.Type = resource.type;
        descriptor.Flags = resource.flags;
        // Memory takes the Port branch as well: both members of the union begin with a 64-bit
        // start followed by a length. The final 1 of an interrupt is its affinity mask, the first
        // processor.
        if (resource.type == CmResourceTypeInterrupt) {
            descriptor.u.Interrupt = {resource.level, resource.vector, 1};
        } else {
            descriptor.u.Port = {{static_cast<LONGLONG>(resource.start)}, resource.length};
        }
        // Descriptor i lies i descriptor sizes past the header. Byte offsets are used because
        // entries after the first are beyond the declared one-element array.
        std::memcpy(bytes + kResourceHeaderBytes + i * kDescriptorBytes, &descriptor,
                    kDescriptorBytes);
    }
    return NDIS_STATUS_SUCCESS;
}

// The slot number is ignored, as NDIS 5 does: an adapter reaches only its own configuration
// space.
ULONG Host::ReadPci(NDIS_HANDLE handle, ULONG offset, void* buffer, ULONG length) {
    // An unknown handle or an empty slot transfers nothing: the result is 0 and the buffer keeps
    // its contents.
    AdapterState* adapter = Adapter(handle);
    bus::Device* device = adapter ? bus_.DeviceAt(adapter->description.slot) : nullptr;
    return device ? device->ReadConfig(offset, buffer, length) : 0;
}

// Takes the same route as ReadPci, from handle to slot to device, and likewise returns 0 when
// either step finds nothing.
ULONG Host::WritePci(NDIS_HANDLE handle, ULONG offset, const void* buffer, ULONG length) {
    AdapterState* adapter = Adapter(handle);
    bus::Device* device = adapter ? bus_.DeviceAt(adapter->description.slot) : nullptr;
    return device ? device->WriteConfig(offset, buffer, length) : 0;
}

// The driver gets back the plain port number as its port offset, which is what the port routines
// of IoSpace compare with the claimed ranges. On failure it gets 0, and a conflict or an empty
// range keeps the status that IoSpace chose.
NDIS_STATUS Host::RegisterPorts(ULONG* port, NDIS_HANDLE adapter, UINT first, UINT count) {
    *port = 0;
    if (!Adapter(adapter) || knobs.fail_port_registration) {
        return NDIS_STATUS_RESOURCES;
    }
    const NDIS_STATUS status = io_.RegisterPorts(adapter, first, count);
    if (status == NDIS_STATUS_SUCCESS) {
        *port = first;
    }
    return status;
}

// The adapter, first port and count must equal those of one registration. A mismatch releases
// nothing and is recorded as a complaint.
void Host::DeregisterPorts(NDIS_HANDLE adapter, UINT first, UINT count) {
    if (!io_.DeregisterPorts(adapter, first, count)) {
        Complain(adapter, "deregistered ports that were not registered");
    }
}

// IoSpace::Map writes the address only when it succeeds, so the zero stored first is what a failed
// call leaves behind.
NDIS_STATUS Host::MapIoSpace(ULONG* address, NDIS_HANDLE adapter, ULONGLONG physical, UINT length) {
    *address = 0;
    if (!Adapter(adapter) || knobs.fail_map_io_space) {
        return NDIS_STATUS_RESOURCES;
    }
    return io_.Map(adapter, physical, length, address);
}

// Takes the address that MapIoSpace returned, not the physical one, with the length that was
// mapped.
void Host::UnmapIoSpace(NDIS_HANDLE adapter, ULONG address, UINT length) {
    if (!io_.Unmap(adapter, address, length)) {
        Complain(adapter, "unmapped a window that was not mapped");
    }
}

}  // namespace hvw::ndis
