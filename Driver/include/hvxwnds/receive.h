#pragma once

// The receive path: a frame the controller received becomes an 802.3 frame indicated to NDIS,
// decrypted and joined from fragments on the way when the driver does WEP itself.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// Receives the frame REG_RX_FID names and indicates it when it is wanted.
void ReceiveFrame(AdapterContext& adapter);

// TRUE when the packet filter rejects the destination address.
BOOLEAN FilterReceive(const AdapterContext& adapter, const UCHAR* destination);

NDIS_STATUS MiniportTransferData(PNDIS_PACKET packet, PUINT bytes_transferred,
                                 NDIS_MINIPORT_CONTEXT context, NDIS_HANDLE receive_context,
                                 UINT byte_offset, UINT bytes_to_transfer);

}  // namespace hvxwnds
