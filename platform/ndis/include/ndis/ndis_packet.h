#pragma once

// Packet and buffer descriptors of the transmit and receive paths, their pools, and the calls
// that walk them. A packet is a chain of buffers, each naming a piece of memory; where the real
// calls are macros these are inline functions over the same fields.

#include "ndis/ndis_miniport.h"
#include "ndis/ndis_types.h"

// One piece of a packet's data.
struct NDIS_BUFFER {
    NDIS_BUFFER* Next;
    void* VirtualAddress;
    UINT Length;
    NDIS_HANDLE Pool;  // the buffer pool it came from
};
using PNDIS_BUFFER = NDIS_BUFFER*;

// The part of a packet only NDIS and the macros below touch.
struct NDIS_PACKET_PRIVATE {
    UINT PhysicalCount;
    UINT Count;
    UINT TotalLength;
    PNDIS_BUFFER Head;
    PNDIS_BUFFER Tail;
    NDIS_HANDLE Pool;  // the packet pool it came from
    ULONG Flags;
    BOOLEAN ValidCounts;
    NDIS_STATUS Status;  // the out-of-band status a receive indication carries
    UINT HeaderSize;     // the out-of-band media header size
};

// What the miniport may keep in a packet it owns: two pointers' worth.
inline constexpr UINT kMiniportReservedBytes = 2 * sizeof(void*);

struct NDIS_PACKET {
    NDIS_PACKET_PRIVATE Private;
    UCHAR MiniportReserved[kMiniportReservedBytes];
    UCHAR WrapperReserved[kMiniportReservedBytes];
    // As many bytes as the pool was asked for, for the protocol that allocated the packet.
    UCHAR ProtocolReserved[1];
};

// Packet flags a protocol may set and a miniport reads (NdisSetPacketFlags).
inline constexpr ULONG NDIS_FLAGS_DONT_LOOPBACK = 0x00000080;

void NdisAllocatePacketPool(PNDIS_STATUS status, PNDIS_HANDLE pool_handle,
                            UINT number_of_descriptors, UINT protocol_reserved_length);
void NdisFreePacketPool(NDIS_HANDLE pool_handle);
// The packet comes with no buffers and its reserved areas unset.
void NdisAllocatePacket(PNDIS_STATUS status, PNDIS_PACKET* packet, NDIS_HANDLE pool_handle);
void NdisFreePacket(PNDIS_PACKET packet);

void NdisAllocateBufferPool(PNDIS_STATUS status, PNDIS_HANDLE pool_handle,
                            UINT number_of_descriptors);
void NdisFreeBufferPool(NDIS_HANDLE pool_handle);
void NdisAllocateBuffer(PNDIS_STATUS status, PNDIS_BUFFER* buffer, NDIS_HANDLE pool_handle,
                        void* virtual_address, UINT length);
void NdisFreeBuffer(PNDIS_BUFFER buffer);

enum MM_PAGE_PRIORITY : ULONG {
    LowPagePriority = 0,
    NormalPagePriority = 16,
    HighPagePriority = 32,
};

inline constexpr UINT kPageBytes = 4096;

// The pages a buffer spans.
inline UINT NdisBufferPageSpan(const NDIS_BUFFER* buffer) {
    if (buffer->Length == 0) {
        return 0;
    }
    const auto first = reinterpret_cast<unsigned long long>(buffer->VirtualAddress) % kPageBytes;
    return static_cast<UINT>((first + buffer->Length + kPageBytes - 1) / kPageBytes);
}

inline void NdisRecalculatePacketCounts(PNDIS_PACKET packet) {
    NDIS_PACKET_PRIVATE& p = packet->Private;
    p.PhysicalCount = p.Count = p.TotalLength = 0;
    for (const NDIS_BUFFER* buffer = p.Head; buffer; buffer = buffer->Next) {
        ++p.Count;
        p.PhysicalCount += NdisBufferPageSpan(buffer);
        p.TotalLength += buffer->Length;
    }
    p.ValidCounts = TRUE;
}

inline void NdisChainBufferAtFront(PNDIS_PACKET packet, PNDIS_BUFFER buffer) {
    NDIS_BUFFER* last = buffer;
    while (last->Next) {
        last = last->Next;
    }
    last->Next = packet->Private.Head;
    if (!packet->Private.Head) {
        packet->Private.Tail = last;
    }
    packet->Private.Head = buffer;
    packet->Private.ValidCounts = FALSE;
}

inline void NdisChainBufferAtBack(PNDIS_PACKET packet, PNDIS_BUFFER buffer) {
    NDIS_BUFFER* last = buffer;
    while (last->Next) {
        last = last->Next;
    }
    if (packet->Private.Tail) {
        packet->Private.Tail->Next = buffer;
    } else {
        packet->Private.Head = buffer;
    }
    packet->Private.Tail = last;
    packet->Private.ValidCounts = FALSE;
}

// Takes the first buffer off the chain; null when there is none.
inline void NdisUnchainBufferAtFront(PNDIS_PACKET packet, PNDIS_BUFFER* buffer) {
    *buffer = packet->Private.Head;
    if (*buffer) {
        packet->Private.Head = (*buffer)->Next;
        if (!packet->Private.Head) {
            packet->Private.Tail = nullptr;
        }
        (*buffer)->Next = nullptr;
        packet->Private.ValidCounts = FALSE;
    }
}

// Any of the outputs may be null.
inline void NdisQueryPacket(PNDIS_PACKET packet, PUINT physical_buffer_count, PUINT buffer_count,
                            PNDIS_BUFFER* first_buffer, PUINT total_packet_length) {
    if (!packet->Private.ValidCounts) {
        NdisRecalculatePacketCounts(packet);
    }
    if (physical_buffer_count) {
        *physical_buffer_count = packet->Private.PhysicalCount;
    }
    if (buffer_count) {
        *buffer_count = packet->Private.Count;
    }
    if (first_buffer) {
        *first_buffer = packet->Private.Head;
    }
    if (total_packet_length) {
        *total_packet_length = packet->Private.TotalLength;
    }
}

inline void NdisQueryBuffer(PNDIS_BUFFER buffer, void** virtual_address, PUINT length) {
    if (virtual_address) {
        *virtual_address = buffer->VirtualAddress;
    }
    *length = buffer->Length;
}

// Every buffer here is mapped, so the address is never null for want of system resources.
inline void NdisQueryBufferSafe(PNDIS_BUFFER buffer, void** virtual_address, PUINT length,
                                MM_PAGE_PRIORITY) {
    NdisQueryBuffer(buffer, virtual_address, length);
}

inline void NdisGetNextBuffer(PNDIS_BUFFER current_buffer, PNDIS_BUFFER* next_buffer) {
    *next_buffer = current_buffer->Next;
}

// With no buffer the address is null and both lengths are 0.
inline void NdisGetFirstBufferFromPacket(PNDIS_PACKET packet, PNDIS_BUFFER* first_buffer,
                                         void** first_buffer_va, PUINT first_buffer_length,
                                         PUINT total_buffer_length) {
    UINT total = 0;
    NdisQueryPacket(packet, nullptr, nullptr, first_buffer, &total);
    *first_buffer_va = *first_buffer ? (*first_buffer)->VirtualAddress : nullptr;
    *first_buffer_length = *first_buffer ? (*first_buffer)->Length : 0;
    *total_buffer_length = total;
}

inline void NdisGetFirstBufferFromPacketSafe(PNDIS_PACKET packet, PNDIS_BUFFER* first_buffer,
                                             void** first_buffer_va, PUINT first_buffer_length,
                                             PUINT total_buffer_length, MM_PAGE_PRIORITY) {
    NdisGetFirstBufferFromPacket(packet, first_buffer, first_buffer_va, first_buffer_length,
                                 total_buffer_length);
}

inline ULONG NdisGetPacketFlags(const NDIS_PACKET* packet) {
    return packet->Private.Flags;
}
inline void NdisSetPacketFlags(PNDIS_PACKET packet, ULONG flags) {
    packet->Private.Flags |= flags;
}

inline NDIS_STATUS NDIS_GET_PACKET_STATUS(const NDIS_PACKET* packet) {
    return packet->Private.Status;
}
inline void NDIS_SET_PACKET_STATUS(PNDIS_PACKET packet, NDIS_STATUS status) {
    packet->Private.Status = status;
}
inline UINT NDIS_GET_PACKET_HEADER_SIZE(const NDIS_PACKET* packet) {
    return packet->Private.HeaderSize;
}
inline void NDIS_SET_PACKET_HEADER_SIZE(PNDIS_PACKET packet, UINT header_size) {
    packet->Private.HeaderSize = header_size;
}
