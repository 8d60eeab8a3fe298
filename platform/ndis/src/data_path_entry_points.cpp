// The send, receive and request completion calls the driver makes, forwarded to the host it
// runs in.

#include "current_host.h"
#include "host_internal.h"

using hvw::ndis::CurrentHost;
using hvw::ndis::RequestKind;

// The adapter handle, not the calling thread's host alone, tells which adapter the finished packet
// belongs to; the driver's status passes through unchanged.
void NdisMSendComplete(NDIS_HANDLE miniport_adapter_handle, PNDIS_PACKET packet,
                       NDIS_STATUS status) {
    CurrentHost().SendComplete(miniport_adapter_handle, packet, status);
}

void NdisMSendResourcesAvailable(NDIS_HANDLE miniport_adapter_handle) {
    CurrentHost().SendResourcesAvailable(miniport_adapter_handle);
}

// Nothing is copied at this level: the header and lookahead pointers go on as the driver gave
// them. The lookahead may hold only the front of the packet, so its size and packet_size travel
// separately.
void NdisMEthIndicateReceive(NDIS_HANDLE miniport_adapter_handle, NDIS_HANDLE receive_context,
                             void* header_buffer, UINT header_buffer_size, void* lookahead_buffer,
                             UINT lookahead_buffer_size, UINT packet_size) {
    CurrentHost().IndicateReceive(miniport_adapter_handle, receive_context, header_buffer,
                                  header_buffer_size, lookahead_buffer, lookahead_buffer_size,
                                  packet_size);
}

void NdisMEthIndicateReceiveComplete(NDIS_HANDLE miniport_adapter_handle) {
    CurrentHost().IndicateReceiveComplete(miniport_adapter_handle);
}

// Query and set completions meet in one RequestComplete, and the kind passed here is what tells
// them apart there.
void NdisMQueryInformationComplete(NDIS_HANDLE miniport_adapter_handle, NDIS_STATUS status) {
    CurrentHost().RequestComplete(miniport_adapter_handle, RequestKind::kQuery, status);
}

void NdisMSetInformationComplete(NDIS_HANDLE miniport_adapter_handle, NDIS_STATUS status) {
    CurrentHost().RequestComplete(miniport_adapter_handle, RequestKind::kSet, status);
}
