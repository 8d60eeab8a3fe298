#pragma once

// HVXWIOC, the driver interface library: the exports through which the utilities find the
// adapters HVXWNDS drives, open one, send it NDIS information requests and use the driver
// notification services, and the caller-owned records those services fill in. Every export
// probes the platform and scans again; the library keeps nothing between calls but an 8-bit
// event counter in its per-process data, so a program must have loaded it (LoadLibraryA, or
// the loader's load for a program linked to it) before it calls MacEventCreate.

#include "win32/types.h"

// MacEventRecord: the 32-bit event handle of the calling process (0: none), the 32-bit kernel
// reference (non-zero: registered with the driver side), 32 reserved bits, then the event name.
inline constexpr ULONG MAC_EVENT_RECORD_BYTES = 524;
inline constexpr ULONG MAC_EVENT_HANDLE_OFFSET = 0;
inline constexpr ULONG MAC_EVENT_REFERENCE_OFFSET = 4;
inline constexpr ULONG MAC_EVENT_RESERVED_OFFSET = 8;
inline constexpr ULONG MAC_EVENT_NAME_OFFSET = 12;
inline constexpr ULONG MAC_EVENT_NAME_BYTES = 512;

struct MacEventRecord {
    UCHAR bytes[MAC_EVENT_RECORD_BYTES];
};
static_assert(sizeof(MacEventRecord) == MAC_EVENT_RECORD_BYTES);

// MacMessageQueue: a 556-byte header, its slots following in the caller's memory. Addresses
// are the 32-bit values the driver side would take them as: the low half of the host's.
inline constexpr ULONG MAC_QUEUE_HEADER_BYTES = 556;
inline constexpr ULONG MAC_QUEUE_ADAPTER_OFFSET = 0;
inline constexpr ULONG MAC_QUEUE_EVENT_OFFSET = 4;
inline constexpr ULONG MAC_QUEUE_FIFTH_ARGUMENT_OFFSET = 528;
inline constexpr ULONG MAC_QUEUE_FIRST_INDEX_OFFSET = 532;
inline constexpr ULONG MAC_QUEUE_SECOND_INDEX_OFFSET = 536;
inline constexpr ULONG MAC_QUEUE_SLOT_COUNT_OFFSET = 540;
inline constexpr ULONG MAC_QUEUE_FOURTH_ARGUMENT_OFFSET = 544;
inline constexpr ULONG MAC_QUEUE_FIRST_SLOT_OFFSET = 548;

struct MacMessageQueue {
    UCHAR header[MAC_QUEUE_HEADER_BYTES];
};
static_assert(sizeof(MacMessageQueue) == MAC_QUEUE_HEADER_BYTES);

// Adapter discovery. A list holds per adapter its name (what MacOpen takes), its description
// and, from MacGetNamesEx, its registry key path below HKEY_LOCAL_MACHINE, each text with its
// NUL, then one empty text; null with count and size 0 when no adapter is found. Only the low
// byte of `all` counts. Null count or size pointers are not written.
LPSTR MacGetNames(ULONG* count, ULONG* size);
LPSTR MacGetNamesEx(ULONG* count, ULONG* size, ULONG all);
void MacFreeNames(LPSTR list);
// The buffers hold 256 bytes; what is copied into them is cut to 255 characters and ended.
BOOLEAN MacFindFirstMatch(LPSTR text);
BOOLEAN MacFindFirstMatchEx(LPSTR name, LPSTR description, LPSTR path, ULONG all);

// Requests. MacOpen answers INVALID_HANDLE_VALUE on failure and sets the context byte to 0;
// MacIoctl sends every OID as NDIS's statistics query with the buffer carrying any set input.
HANDLE MacOpen(LPCSTR name, UCHAR* context);
BOOLEAN MacIoctl(HANDLE adapter, ULONG oid, PVOID buffer, ULONG length, ULONG* returned);
// The close's result, or the platform code when there was nothing to close.
ULONG MacClose(LPCSTR name, UCHAR context, HANDLE adapter);

// Driver notification services; HVXWNDS answers none of their requests.
BOOLEAN MacEventCreate(HANDLE adapter, MacEventRecord* record);
ULONG MacEventDestroy(HANDLE adapter, MacEventRecord* record);
// WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED; 0 for a null record.
DWORD MacEventWait(MacEventRecord* record, DWORD milliseconds);
ULONG MacMemorySize(HANDLE adapter);
ULONG MacMemoryAllocate(HANDLE adapter);
BOOL MacMemoryFree(HANDLE adapter);
MacMessageQueue* MacMessageCreateQueue(HANDLE adapter, MacMessageQueue* queue, ULONG slots,
                                       ULONG fourth, ULONG fifth);
ULONG MacMessageDestroyQueue(MacMessageQueue* queue);
