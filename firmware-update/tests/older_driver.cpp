/*
 * Plays the part of a network driver with almost no features, for tests that need a driver
 * refusing private requests. Entry registers the handlers with NDIS, Initialize allocates a small
 * context, and Halt frees it again. The request handlers answer straight away and touch no
 * hardware.
 */
#include "older_driver.h"

#include "ndis/ndis.h"
#include "private_requests.h"

namespace romsmith::testing {
namespace {

constexpr ULONG kTag = 0x2044'4C4F;  // "OLD " in memory order
constexpr UINT kContextBytes = 16;

// Picks the first medium offered without looking at the list.
NDIS_STATUS Initialize(PNDIS_STATUS, PUINT selected, PNDIS_MEDIUM, UINT, NDIS_HANDLE handle,
                       NDIS_HANDLE) {
    *selected = 0;
    void* context = nullptr;
    if (NdisAllocateMemoryWithTag(&context, kContextBytes, kTag) != NDIS_STATUS_SUCCESS) {
        return NDIS_STATUS_RESOURCES;
    }
    // Hands the context to NDIS, which passes it back to the other handlers. The allocation
    // therefore has to come first.
    NdisMSetAttributesEx(handle, context, 0, 0, NdisInterfacePci);
    return NDIS_STATUS_SUCCESS;
}

void Halt(void* context) {
    // The length must match the one used for the allocation.
    NdisFreeMemory(context, kContextBytes, 0);
}

NDIS_STATUS Reset(PBOOLEAN, void*) {
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS Query(void*, ULONG, void*, ULONG, PULONG written, PULONG needed) {
    *written = 0;
    *needed = 0;
    return NDIS_STATUS_INVALID_OID;
}

NDIS_STATUS Set(void*, ULONG oid, void*, ULONG, PULONG read, PULONG needed) {
    *read = 0;
    *needed = 0;
    return oid == OID_MAC_AUX_ENABLE ? NDIS_STATUS_SUCCESS : NDIS_STATUS_INVALID_OID;
}

NTSTATUS Entry(PDRIVER_OBJECT driver_object, PNDIS_STRING registry_path) {
    NDIS_HANDLE wrapper = 0;
    // Has to run before registration, which needs the wrapper handle it fills in.
    NdisInitializeWrapper(&wrapper, driver_object, registry_path, nullptr);
    // Zeroed, so handlers not set below stay null.
    NDIS_MINIPORT_CHARACTERISTICS characteristics{};
    characteristics.MajorNdisVersion = 5;
    characteristics.InitializeHandler = Initialize;
    characteristics.HaltHandler = Halt;
    characteristics.ResetHandler = Reset;
    characteristics.QueryInformationHandler = Query;
    characteristics.SetInformationHandler = Set;
    return NdisMRegisterMiniport(wrapper, &characteristics, sizeof characteristics);
}

}  // namespace

hvw::machine::DriverPackage OlderDriverPackage() {
    return {{"OLDWLAN", Entry, 0}, "Wireless LAN Adapter (older driver)", {}};
}

}  // namespace romsmith::testing
