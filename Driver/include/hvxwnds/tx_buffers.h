#pragma once

// The controller's transmit buffers as the driver keeps them, and the queue of packets waiting
// for one.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// Both buffer lists empty, no buffer free.
void EmptyTxBufferLists(AdapterContext& adapter);
// Entry `index` of the adapter's buffers, now holding controller buffer `fid`, joins the free list.
void AppendFreeTxBuffer(AdapterContext& adapter, UINT index, USHORT fid);
// Every queued packet fails and leaves the queue; no buffer counts as free any more.
void FailTransmitQueue(AdapterContext& adapter);

}  // namespace hvxwnds
