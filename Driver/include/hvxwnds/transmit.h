#pragma once

// The transmit path: the send handler, the packet queue and the step that writes the next
// queued packet into a free controller buffer and starts its transmission.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

NDIS_STATUS MiniportSend(NDIS_MINIPORT_CONTEXT context, PNDIS_PACKET packet, UINT flags);
// Takes one queued packet and transmits it; the packet it completed, or null.
PNDIS_PACKET TransmitNext(AdapterContext& adapter);
// TransmitNext until it completes nothing, then a refused sender hears that buffers are free.
void RunTransmitLoop(AdapterContext& adapter);
// Completes every queued packet with `status`.
void CompleteTransmitQueue(AdapterContext& adapter, NDIS_STATUS status);

}  // namespace hvxwnds
