#pragma once

// The adapter's hardware resources: the list NDIS reports, PCI configuration space, and the
// claiming and mapping of port ranges and memory windows.

#include "ndis/ndis_types.h"

inline constexpr UCHAR CmResourceTypeNull = 0;
inline constexpr UCHAR CmResourceTypePort = 1;
inline constexpr UCHAR CmResourceTypeInterrupt = 2;
inline constexpr UCHAR CmResourceTypeMemory = 3;
inline constexpr UCHAR CmResourceTypeDma = 4;

inline constexpr USHORT CM_RESOURCE_INTERRUPT_LEVEL_SENSITIVE = 0;
inline constexpr USHORT CM_RESOURCE_INTERRUPT_LATCHED = 1;

// The layout of the 32-bit platform: 16 bytes per descriptor behind an 8-byte header.
#pragma pack(push, 4)
struct CM_PARTIAL_RESOURCE_DESCRIPTOR {
    UCHAR Type;
    UCHAR ShareDisposition;
    USHORT Flags;
    union {
        struct {
            NDIS_PHYSICAL_ADDRESS Start;
            ULONG Length;
        } Port;
        struct {
            ULONG Level;
            ULONG Vector;
            ULONG Affinity;
        } Interrupt;
        struct {
            NDIS_PHYSICAL_ADDRESS Start;
            ULONG Length;
        } Memory;
    } u;
};

struct NDIS_RESOURCE_LIST {
    USHORT Version;
    USHORT Revision;
    ULONG Count;
    CM_PARTIAL_RESOURCE_DESCRIPTOR PartialDescriptors[1];
};
#pragma pack(pop)
static_assert(sizeof(CM_PARTIAL_RESOURCE_DESCRIPTOR) == 16);
static_assert(sizeof(NDIS_RESOURCE_LIST) == 24);
using PNDIS_RESOURCE_LIST = NDIS_RESOURCE_LIST*;

// `buffer_size` gives the size of `resource_list` in bytes and receives the size used (or
// needed, with NDIS_STATUS_RESOURCES).
void NdisMQueryAdapterResources(PNDIS_STATUS status, NDIS_HANDLE wrapper_configuration_context,
                                PNDIS_RESOURCE_LIST resource_list, PUINT buffer_size);

// Both answer the number of bytes transferred.
ULONG NdisReadPciSlotInformation(NDIS_HANDLE miniport_adapter_handle, ULONG slot_number,
                                 ULONG offset, void* buffer, ULONG length);
ULONG NdisWritePciSlotInformation(NDIS_HANDLE miniport_adapter_handle, ULONG slot_number,
                                  ULONG offset, const void* buffer, ULONG length);

// Port and mapped addresses are 32-bit bus addresses for the HAL routines, not host pointers.
NDIS_STATUS NdisMRegisterIoPortRange(PULONG port_offset, NDIS_HANDLE miniport_adapter_handle,
                                     UINT initial_port, UINT number_of_ports);
void NdisMDeregisterIoPortRange(NDIS_HANDLE miniport_adapter_handle, UINT initial_port,
                                UINT number_of_ports, ULONG port_offset);
NDIS_STATUS NdisMMapIoSpace(PULONG virtual_address, NDIS_HANDLE miniport_adapter_handle,
                            NDIS_PHYSICAL_ADDRESS physical_address, UINT length);
void NdisMUnmapIoSpace(NDIS_HANDLE miniport_adapter_handle, ULONG virtual_address, UINT length);
