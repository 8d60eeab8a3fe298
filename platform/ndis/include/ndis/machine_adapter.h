#pragma once

// How an adapter sits in the machine, as the NDIS host needs to know it.

#include <optional>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "ndis/ndis_resources.h"
#include "ndis/ndis_types.h"
#include "win32/windows_version.h"

namespace hvw::ndis {

using win32::WindowsVersion;

// Where NDIS reads the adapter's parameters, and in which form it hands out texts, depends on the
// Windows: 95, 98 and ME read from the class key of the network adapters and hand out texts of
// 8-bit characters; NT 4 reads the adapter service's Parameters key, 2000 and XP the network class
// key, all three with UTF-16 texts. Only XP offers NDIS 5.1.
//
// The registry key that holds the parameters of network adapter number `instance` (0 for the
// first) served by `driver`: where Windows installs it and NDIS reads it. NT 4 names the
// adapter's service after the driver ("HVXWNDS1").
std::string NetworkAdapterKey(WindowsVersion family, const std::string& driver, unsigned instance);

struct ResourceDescriptor {
    UCHAR type = CmResourceTypeNull;  // CmResourceTypePort, ...Interrupt, ...Memory
    USHORT flags = 0;                 // interrupts: CM_RESOURCE_INTERRUPT_LATCHED or not
    ULONGLONG start = 0;              // ports and memory
    ULONG length = 0;
    ULONG vector = 0;  // interrupts
    ULONG level = 0;
};

struct AdapterDescription {
    bus::SlotId slot = 0;      // where the hardware sits on the host's bus
    std::string registry_key;  // full path of the key NDIS reads parameters from
    // The adapter's name after NDIS's "\DEVICE\" prefix, as its family's setup gave it (the class
    // subkey on 9x, the service on NT 4, the instance GUID on 2000 and XP); on the NT family NDIS
    // opens a device of that name for it. Empty: no name and no device.
    std::string name;
    // What NdisMQueryAdapterResources reports. None: what the bus assigned to the slot.
    std::optional<std::vector<ResourceDescriptor>> resources;
    // The media NDIS offers in MiniportInitialize, in this order.
    std::vector<NDIS_MEDIUM> media = {NdisMedium802_3};
};

}  // namespace hvw::ndis
