#pragma once

// The controller's transmit buffers as the driver keeps them, and the queue of packets waiting
// for one.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// Both buffer lists empty, no buffer free.
void EmptyTxBufferLists(AdapterContext& adapter);
// Entry `index` of the adapter's buffers, now holding controller buffer `fid`, joins the free list.
void AppendFreeTxBuffer(AdapterContext& adapter, UINT index, USHORT fid);
// The controller gave back buffer `fid`: the used list up to and including it joins the free
// list, in order. An id not on the used list moves nothing, since the controller may still hold
// every buffer there.
void ReclaimTxBuffers(AdapterContext& adapter, USHORT fid);
// Every queued packet fails and leaves the queue; no buffer counts as free any more.
void FailTransmitQueue(AdapterContext& adapter);

}  // namespace hvxwnds
