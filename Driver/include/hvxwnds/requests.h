#pragma once

// The request handlers NDIS calls (and, on Windows 9x, the virtual device calls directly), and
// the 802.11 MIB attribute get and set that both reach through a MibRecord.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// Neither ever answers PENDING. A query the handler does not answer goes on to the set handler.
NDIS_STATUS MiniportQueryInformation(NDIS_MINIPORT_CONTEXT context, ULONG oid, void* buffer,
                                     ULONG length, PULONG bytes_written, PULONG bytes_needed);
NDIS_STATUS MiniportSetInformation(NDIS_MINIPORT_CONTEXT context, ULONG oid, void* buffer,
                                   ULONG length, PULONG bytes_read, PULONG bytes_needed);

// `record` is the request buffer of `length` bytes; `needed` starts at 12 and is raised by the
// attribute.
NDIS_STATUS GetMibAttribute(AdapterContext& adapter, UCHAR* record, ULONG length, ULONG* needed);
NDIS_STATUS SetMibAttribute(AdapterContext& adapter, UCHAR* record, ULONG length, ULONG* needed);

}  // namespace hvxwnds
