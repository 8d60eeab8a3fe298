// The packet and buffer pool calls the driver makes, forwarded to the host it runs in.

#include "current_host.h"
#include "host_internal.h"

using hvw::ndis::CurrentHost;

// The NDIS prototype returns nothing, so the result goes out through status. A request for zero
// descriptors yields NDIS_STATUS_RESOURCES and leaves 0 in the handle.
void NdisAllocatePacketPool(PNDIS_STATUS status, PNDIS_HANDLE pool_handle,
                            UINT number_of_descriptors, UINT protocol_reserved_length) {
    *status = CurrentHost().Packets().AllocatePacketPool(pool_handle, number_of_descriptors,
                                                         protocol_reserved_length);
}

void NdisFreePacketPool(NDIS_HANDLE pool_handle) {
    CurrentHost().Packets().FreePacketPool(pool_handle);
}

// The packet pointer comes back null whenever the status is not success, for a full pool as well
// as an unknown handle.
void NdisAllocatePacket(PNDIS_STATUS status, PNDIS_PACKET* packet, NDIS_HANDLE pool_handle) {
    *status = CurrentHost().Packets().AllocatePacket(packet, pool_handle);
}

// The caller names no pool, so the pools are searched for the one that holds this packet.
void NdisFreePacket(PNDIS_PACKET packet) {
    CurrentHost().Packets().FreePacket(packet);
}

void NdisAllocateBufferPool(PNDIS_STATUS status, PNDIS_HANDLE pool_handle,
                            UINT number_of_descriptors) {
    *status = CurrentHost().Packets().AllocateBufferPool(pool_handle, number_of_descriptors);
}

void NdisFreeBufferPool(NDIS_HANDLE pool_handle) {
    CurrentHost().Packets().FreeBufferPool(pool_handle);
}

// The buffer only describes the caller's memory at virtual_address; freeing it later releases the
// descriptor and leaves that memory alone.
void NdisAllocateBuffer(PNDIS_STATUS status, PNDIS_BUFFER* buffer, NDIS_HANDLE pool_handle,
                        void* virtual_address, UINT length) {
    *status = CurrentHost().Packets().AllocateBuffer(buffer, pool_handle, virtual_address, length);
}

void NdisFreeBuffer(PNDIS_BUFFER buffer) {
    CurrentHost().Packets().FreeBuffer(buffer);
}
