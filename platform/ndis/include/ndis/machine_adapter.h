#pragma once

// How an adapter sits in the machine, as the NDIS host needs to know it.

#include <optional>
#include <string>
#include <vector>

#include "ndis/ndis_resources.h"
#include "ndis/ndis_types.h"
#include "win32/windows_version.h"

namespace hvw::card {
class MacController;
}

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
    hvw::card::MacController* card = nullptr;  // the hardware; must outlive the adapter
    std::string registry_key;                  // full path of the key NDIS reads parameters from
    // What NdisMQueryAdapterResources reports. None: the list the bus would give for the card
    // (its PCI header on PCI, its ports and interrupt elsewhere).
    std::optional<std::vector<ResourceDescriptor>> resources;
    // The media NDIS offers in MiniportInitialize, in this order.
    std::vector<NDIS_MEDIUM> media = {NdisMedium802_3};
};

}  // namespace hvw::ndis
