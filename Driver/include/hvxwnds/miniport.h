#pragma once

// The miniport's entry point and the lifecycle handlers NDIS calls.

#include "hvxwnds/adapter_context.h"
#include "ndis/ndis.h"

namespace hvxwnds {

NTSTATUS DriverEntry(PDRIVER_OBJECT driver_object, PNDIS_STRING registry_path);

// The image the NDIS host loads.
inline constexpr MINIPORT_IMAGE kDriverImage{"HVXWNDS", &DriverEntry, sizeof(DriverRecord)};

NDIS_STATUS MiniportInitialize(PNDIS_STATUS open_error_status, PUINT selected_medium_index,
                               PNDIS_MEDIUM medium_array, UINT medium_array_size,
                               NDIS_HANDLE adapter_handle, NDIS_HANDLE configuration_handle);
NDIS_STATUS RegisterHardware(AdapterContext& adapter, NDIS_HANDLE configuration_handle);
void MiniportHalt(NDIS_MINIPORT_CONTEXT context);
// Without a flag pointer (the driver's own restart requests) it never answers PENDING.
NDIS_STATUS MiniportReset(PBOOLEAN addressing_reset, NDIS_MINIPORT_CONTEXT context);
void AdapterShutdown(void* context);
void PnPEventNotify(NDIS_MINIPORT_CONTEXT context, NDIS_DEVICE_PNP_EVENT event, void* information,
                    ULONG information_length);
void EnableInterrupt(NDIS_MINIPORT_CONTEXT context);
void DisableInterrupt(NDIS_MINIPORT_CONTEXT context);

}  // namespace hvxwnds
