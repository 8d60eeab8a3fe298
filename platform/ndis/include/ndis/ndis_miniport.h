#pragma once

// Miniport registration, the handlers NDIS calls, and what a miniport reports back to NDIS.

#include "ndis/ndis_types.h"

// The driver's own per-adapter context; NDIS keeps it and passes it back to every handler.
using NDIS_MINIPORT_CONTEXT = void*;

struct NDIS_PACKET;  // ndis/ndis_packet.h
using PNDIS_PACKET = NDIS_PACKET*;
using PPNDIS_PACKET = PNDIS_PACKET*;

using W_HALT_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context);
using W_INITIALIZE_HANDLER = NDIS_STATUS (*)(PNDIS_STATUS open_error_status,
                                             PUINT selected_medium_index, PNDIS_MEDIUM medium_array,
                                             UINT medium_array_size,
                                             NDIS_HANDLE miniport_adapter_handle,
                                             NDIS_HANDLE wrapper_configuration_context);
using W_RESET_HANDLER = NDIS_STATUS (*)(PBOOLEAN addressing_reset, NDIS_MINIPORT_CONTEXT context);
using W_ISR_HANDLER = void (*)(PBOOLEAN interrupt_recognized,
                               PBOOLEAN queue_miniport_handle_interrupt,
                               NDIS_MINIPORT_CONTEXT context);
using W_HANDLE_INTERRUPT_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context);
using W_DISABLE_INTERRUPT_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context);
using W_ENABLE_INTERRUPT_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context);
using W_QUERY_INFORMATION_HANDLER = NDIS_STATUS (*)(NDIS_MINIPORT_CONTEXT context, ULONG oid,
                                                    void* buffer, ULONG length,
                                                    PULONG bytes_written, PULONG bytes_needed);
using W_SET_INFORMATION_HANDLER = NDIS_STATUS (*)(NDIS_MINIPORT_CONTEXT context, ULONG oid,
                                                  void* buffer, ULONG length, PULONG bytes_read,
                                                  PULONG bytes_needed);
using W_CHECK_FOR_HANG_HANDLER = BOOLEAN (*)(NDIS_MINIPORT_CONTEXT context);
using W_RECONFIGURE_HANDLER = NDIS_STATUS (*)(PNDIS_STATUS open_error_status,
                                              NDIS_MINIPORT_CONTEXT context,
                                              NDIS_HANDLE wrapper_configuration_context);
// One packet; PENDING: the miniport completes it later with NdisMSendComplete.
using W_SEND_HANDLER = NDIS_STATUS (*)(NDIS_MINIPORT_CONTEXT context, PNDIS_PACKET packet,
                                       UINT flags);
// Copies from the frame being indicated (named by the receive context) into the packet.
using W_TRANSFER_DATA_HANDLER = NDIS_STATUS (*)(PNDIS_PACKET packet, PUINT bytes_transferred,
                                                NDIS_MINIPORT_CONTEXT context,
                                                NDIS_HANDLE receive_context, UINT byte_offset,
                                                UINT bytes_to_transfer);
using W_RETURN_PACKET_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context, PNDIS_PACKET packet);
using W_SEND_PACKETS_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context, PPNDIS_PACKET packets,
                                        UINT number_of_packets);
using W_ALLOCATE_COMPLETE_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context, void* virtual_address,
                                             NDIS_PHYSICAL_ADDRESS* physical_address, ULONG length,
                                             void* allocation_context);
using W_CANCEL_SEND_PACKETS_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context, void* cancel_id);
using ADAPTER_SHUTDOWN_HANDLER = void (*)(void* shutdown_context);

enum NDIS_DEVICE_PNP_EVENT : ULONG {
    NdisDevicePnPEventQueryRemoved = 0,
    NdisDevicePnPEventRemoved = 1,
    NdisDevicePnPEventSurpriseRemoved = 2,
    NdisDevicePnPEventQueryStopped = 3,
    NdisDevicePnPEventStopped = 4,
    NdisDevicePnPEventPowerProfileChanged = 5,
};
inline constexpr ULONG NdisPowerProfileBattery = 0;
inline constexpr ULONG NdisPowerProfileAcOnLine = 1;

using W_PNP_EVENT_NOTIFY_HANDLER = void (*)(NDIS_MINIPORT_CONTEXT context,
                                            NDIS_DEVICE_PNP_EVENT event, void* information,
                                            ULONG information_length);

// The handler table of NDIS 5.1. Under NDIS 5.0 the PnP and shutdown handlers are not part of
// it: NDIS ignores them and the shutdown handler is registered separately. The handlers of
// connection-oriented miniports, which sit before CancelSendPacketsHandler, are left out: this
// host serves connectionless miniports only.
struct NDIS_MINIPORT_CHARACTERISTICS {
    UCHAR MajorNdisVersion;
    UCHAR MinorNdisVersion;
    USHORT Filler;
    UINT Reserved;
    W_CHECK_FOR_HANG_HANDLER CheckForHangHandler;
    W_DISABLE_INTERRUPT_HANDLER DisableInterruptHandler;
    W_ENABLE_INTERRUPT_HANDLER EnableInterruptHandler;
    W_HALT_HANDLER HaltHandler;
    W_HANDLE_INTERRUPT_HANDLER HandleInterruptHandler;
    W_INITIALIZE_HANDLER InitializeHandler;
    W_ISR_HANDLER ISRHandler;
    W_QUERY_INFORMATION_HANDLER QueryInformationHandler;
    W_RECONFIGURE_HANDLER ReconfigureHandler;
    W_RESET_HANDLER ResetHandler;
    W_SEND_HANDLER SendHandler;
    W_SET_INFORMATION_HANDLER SetInformationHandler;
    W_TRANSFER_DATA_HANDLER TransferDataHandler;
    // NDIS 4 and later.
    W_RETURN_PACKET_HANDLER ReturnPacketHandler;
    W_SEND_PACKETS_HANDLER SendPacketsHandler;
    W_ALLOCATE_COMPLETE_HANDLER AllocateCompleteHandler;
    // NDIS 5.1.
    W_CANCEL_SEND_PACKETS_HANDLER CancelSendPacketsHandler;
    W_PNP_EVENT_NOTIFY_HANDLER PnPEventNotifyHandler;
    ADAPTER_SHUTDOWN_HANDLER AdapterShutdownHandler;
};

inline constexpr ULONG NDIS_ATTRIBUTE_IGNORE_PACKET_TIMEOUT = 0x00000001;
inline constexpr ULONG NDIS_ATTRIBUTE_IGNORE_REQUEST_TIMEOUT = 0x00000002;
inline constexpr ULONG NDIS_ATTRIBUTE_IGNORE_TOKEN_RING_ERRORS = 0x00000004;
inline constexpr ULONG NDIS_ATTRIBUTE_BUS_MASTER = 0x00000008;
inline constexpr ULONG NDIS_ATTRIBUTE_INTERMEDIATE_DRIVER = 0x00000010;
inline constexpr ULONG NDIS_ATTRIBUTE_DESERIALIZE = 0x00000020;
inline constexpr ULONG NDIS_ATTRIBUTE_NO_HALT_ON_SUSPEND = 0x00000040;
inline constexpr ULONG NDIS_ATTRIBUTE_SURPRISE_REMOVE_OK = 0x00000080;
inline constexpr ULONG NDIS_ATTRIBUTE_NOT_CO_NDIS = 0x00000100;

void NdisInitializeWrapper(PNDIS_HANDLE wrapper_handle, void* system_specific1,
                           void* system_specific2, void* system_specific3);
void NdisTerminateWrapper(NDIS_HANDLE wrapper_handle, void* system_specific);
NDIS_STATUS NdisMRegisterMiniport(NDIS_HANDLE wrapper_handle,
                                  const NDIS_MINIPORT_CHARACTERISTICS* characteristics,
                                  UINT characteristics_length);

void NdisMSetAttributesEx(NDIS_HANDLE miniport_adapter_handle, NDIS_MINIPORT_CONTEXT context,
                          UINT check_for_hang_seconds, ULONG attribute_flags,
                          NDIS_INTERFACE_TYPE interface_type);
// The adapter's name as NDIS keeps it, "\DEVICE\" and the name its setup gave it, in UTF-16 on
// every family. NDIS allocates the text; the miniport frees it with NdisFreeString.
NDIS_STATUS NdisMQueryAdapterInstanceName(PNDIS_STRING adapter_instance_name,
                                          NDIS_HANDLE miniport_adapter_handle);
void NdisFreeString(NDIS_STRING string);

void NdisMRegisterAdapterShutdownHandler(NDIS_HANDLE miniport_adapter_handle,
                                         void* shutdown_context, ADAPTER_SHUTDOWN_HANDLER handler);
void NdisMDeregisterAdapterShutdownHandler(NDIS_HANDLE miniport_adapter_handle);

// The values follow the code; the handle is an adapter handle or, before any adapter exists,
// the wrapper handle.
void NdisWriteErrorLogEntry(NDIS_HANDLE handle, NDIS_ERROR_CODE error_code, ULONG number_of_values,
                            ...);

void NdisMIndicateStatus(NDIS_HANDLE miniport_adapter_handle, NDIS_STATUS status,
                         void* status_buffer, UINT status_buffer_size);
void NdisMIndicateStatusComplete(NDIS_HANDLE miniport_adapter_handle);
// Complete a request the query or set handler answered PENDING.
void NdisMQueryInformationComplete(NDIS_HANDLE miniport_adapter_handle, NDIS_STATUS status);
void NdisMSetInformationComplete(NDIS_HANDLE miniport_adapter_handle, NDIS_STATUS status);
void NdisMResetComplete(NDIS_HANDLE miniport_adapter_handle, NDIS_STATUS status,
                        BOOLEAN addressing_reset);
