#pragma once

// What a miniport tells NDIS on its transmit and receive paths.

#include "ndis/ndis_packet.h"

// Completes a packet the send handler answered PENDING; NDIS gives it back to its protocol.
void NdisMSendComplete(NDIS_HANDLE miniport_adapter_handle, PNDIS_PACKET packet,
                       NDIS_STATUS status);
// After a send answered RESOURCES: NDIS sends what it holds again.
void NdisMSendResourcesAvailable(NDIS_HANDLE miniport_adapter_handle);

// An Ethernet frame: its 14-byte header, the look-ahead data after it and the size of all the
// data after the header. The receive context names the frame to the transfer-data handler,
// which the protocol may call from inside the indication.
void NdisMEthIndicateReceive(NDIS_HANDLE miniport_adapter_handle, NDIS_HANDLE receive_context,
                             void* header_buffer, UINT header_buffer_size, void* lookahead_buffer,
                             UINT lookahead_buffer_size, UINT packet_size);
// After a batch of receive indications.
void NdisMEthIndicateReceiveComplete(NDIS_HANDLE miniport_adapter_handle);
